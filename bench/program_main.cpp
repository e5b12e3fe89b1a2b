// The program itself, unchanged, with only the first-paint stamp for the start-up figure.
#include "app/program.h"
#include "app/screen_flow.h"
#include "first_paint.h"
#include "screens/Title_u.h"

int main(int argc, char* argv[]) {
    return RunProgram(argc, argv, [](TScreenFlow& flow) { StampFirstPaint(&flow.Title()); });
}
