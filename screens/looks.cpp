#include "screens/looks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// While it lives, the option of a control that has the focus reads as drawn after a focus change
// by the keyboard, which is when the style draws the focus. The options are the widgets' own,
// made for this one drawing.
class TFocusShown {
  public:
    explicit TFocusShown(const QStyleOption* option)
        : option_(const_cast<QStyleOption*>(option)),
          saved_(option ? option->state : QStyle::State()) {
        if (option_ != nullptr && (saved_ & QStyle::State_HasFocus))
            option_->state |= QStyle::State_KeyboardFocusChange;
    }
    ~TFocusShown() {
        if (option_ != nullptr) option_->state = saved_;
    }
    TFocusShown(const TFocusShown&) = delete;
    TFocusShown& operator=(const TFocusShown&) = delete;

  private:
    QStyleOption* option_;
    QStyle::State saved_;
};

// The platform style marks a focused button by a thin tint of its outline alone; a dotted
// rectangle inside it, as on Windows, shows it at a glance.
void DrawButtonFocus(const QStyleOption& option, QPainter* painter) {
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(4, 4, -5, -5));
    painter->restore();
}

// A list shows the focus on its current entry, and so shows none while it has no entry or none
// is current: its frame shows it instead.
void DrawListFocus(const QStyleOption& option, QPainter* painter) {
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

class TScreenStyle final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const TFocusShown shown(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const TFocusShown shown(option);
        QProxyStyle::drawControl(element, option, painter, widget);
        if (option == nullptr || !(option->state & State_HasFocus)) return;
        if (element == CE_PushButton) DrawButtonFocus(*option, painter);
        if (element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget) != nullptr)
            DrawListFocus(*option, painter);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const TFocusShown shown(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
};

}  // namespace

void InstallScreenLooks() {
    if (dynamic_cast<const TScreenStyle*>(QApplication::style()) != nullptr) return;
    QApplication::setStyle(new TScreenStyle(QStyleFactory::create(QApplication::style()->name())));
    QPalette palette = QApplication::palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kDisabledText);
    QApplication::setPalette(palette);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* NamedLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                   const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setText(text);
    SetTextColour(label, colour);
    return label;
}

QString DisplayLines(QString text) {
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

namespace {

// Where the class of a pupil text begins: the blank before the bracket that matches the closing
// bracket at its end; -1 when the line does not end in a bracketed part.
qsizetype ClassPartStart(const QString& line) {
    if (!line.endsWith(u')')) return -1;
    int depth = 0;
    for (qsizetype i = line.size() - 1; i >= 0; --i) {
        if (line[i] == u')') ++depth;
        if (line[i] == u'(' && --depth == 0) return i > 0 && line[i - 1] == u' ' ? i - 1 : i;
    }
    return -1;
}

}  // namespace

QString ElidedLine(const QString& line, const QFontMetrics& metrics, int width) {
    // Far more characters than any screen shows, far fewer than a line of a megabyte, whose
    // measuring alone would take a while.
    constexpr qsizetype kMeasured = 1000;
    if (line.size() <= kMeasured && metrics.horizontalAdvance(line) <= width) return line;
    const qsizetype classStart = ClassPartStart(line);
    const QString classPart = classStart < 0 ? QString() : line.mid(classStart);
    if (classStart <= 0 || classPart.size() > kMeasured ||
        metrics.horizontalAdvance(classPart) >= width) {
        return metrics.elidedText(line.left(kMeasured), Qt::ElideRight, width);
    }
    const int classWidth = metrics.horizontalAdvance(classPart);
    const QString name = line.left(std::min(classStart, kMeasured));
    // Joined texts may take a pixel more than their parts: shorten until the whole fits.
    for (int room = width - classWidth; room > 0; --room) {
        const QString joined = metrics.elidedText(name, Qt::ElideRight, room) + classPart;
        if (metrics.horizontalAdvance(joined) <= width) return joined;
    }
    return metrics.elidedText(line.left(kMeasured), Qt::ElideRight, width);
}

void SetElidedLines(QLabel* label, const QString& text) {
    const QString whole = DisplayLines(text);
    const QFontMetrics metrics(label->font());
    const int width = label->contentsRect().width();
    QStringList lines = whole.split(u'\n');
    bool cut = false;
    for (QString& line : lines) {
        const QString shown = ElidedLine(line, metrics, width);
        cut = cut || shown != line;
        line = shown;
    }
    label->setText(lines.join(u'\n'));
    label->setToolTip(cut ? whole : QString());
}
