/*
 * Builds the window's widgets from a name, a rectangle and a caption, and gives them form_font's
 * font. Each widget is created with its parent, which then owns and deletes it. Labels that are
 * not of fixed size also pass through set_fitted_caption, which needs their font and geometry set
 * beforehand.
 */
#include "app/controls.h"

#include <QPalette>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantrelo {

QFont form_font(int character_height, bool bold) {
    QFont font("MS Sans Serif");
    // A pixel size, unlike a point size, does not vary with the screen's resolution, so the text
    // keeps its proportion to the pixel rectangles.
    font.setPixelSize(character_height);
    font.setBold(bold);
    return font;
}

QLabel *make_label(QWidget *parent, const label_layout &layout) {
    auto *label = new QLabel(layout.caption, parent);
    label->setObjectName(layout.name);
    label->setFont(form_font(layout.character_height, layout.bold));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (layout.color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *layout.color);
        label->setPalette(palette);
    }
    label->setGeometry(layout.geometry);
    if (!layout.fixed_size)
        set_fitted_caption(label, layout.caption);
    return label;
}

void set_fitted_caption(QLabel *label, const QString &caption) {
    label->setText(caption);
    // The label widens but never shrinks: at width 40 a caption needing 55 makes it 55, and a
    // later one needing 30 leaves it at 55.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}

QLineEdit *make_edit(QWidget *parent, const char *name, QRect geometry, int character_height) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFont(form_font(character_height));
    edit->setGeometry(geometry);
    return edit;
}

QPushButton *make_button(QWidget *parent, const char *name, QRect geometry, const char *caption) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(form_font());
    button->setGeometry(geometry);
    return button;
}

TRadioGroup::TRadioGroup(QWidget *parent, const char *name, QRect geometry, const char *caption,
                         const QStringList &items)
    : QGroupBox(caption, parent) {
    setObjectName(name);
    setFont(form_font());
    setGeometry(geometry);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 2, 4, 2);
    column->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QRadioButton(items[i], this);
        // The explicit id makes checkedId() the item's index; ids that Qt assigns itself are
        // negative.
        buttons_.addButton(item, i);
        column->addWidget(item);
    }
}

// An index without a button, such as -1, leaves the selection as it was.
void TRadioGroup::set_item_index(int index) {
    if (QAbstractButton *item = buttons_.button(index))
        item->setChecked(true);
}

} // namespace vantrelo
