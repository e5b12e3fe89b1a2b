#include "journal/lib/task_kinds.h"
int TopicOfKind(int) {
    return 0;
}
int StepOfKind(int) {
    return 0;
}
QString TopicName(int) {
    return {};
}
QString TaskKindName(int) {
    return {};
}
int TaskKindOfText(QStringView) {
    return -1;
}
