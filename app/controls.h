// The window's controls as the layout gives them: place and size in pixels, the "MS Sans Serif"
// font at a character height in pixels, and the control's designer name as its object name.
#pragma once

#include <QButtonGroup>
#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <optional>
#include <string>

namespace vantrelo {

inline constexpr int default_character_height = 11;

QFont form_font(int character_height = default_character_height, bool bold = false);

struct label_layout {
    const char *name;
    QRect geometry;
    const char *caption;
    int character_height = default_character_height;
    std::optional<QColor> color = std::nullopt;
    bool bold = false;
    // A label of fixed size keeps its width; the others widen to their caption, as the font that
    // stands in for "MS Sans Serif" may need more room.
    bool fixed_size = false;
};

QLabel *make_label(QWidget *parent, const label_layout &layout);
// A text of the core, which is UTF-8, as the controls show it.
inline QString qtext(const std::string &text) { return QString::fromStdString(text); }
// Sets the caption of a label sized to its caption, widening it when the caption needs more room.
void set_fitted_caption(QLabel *label, const QString &caption);
QLineEdit *make_edit(QWidget *parent, const char *name, QRect geometry,
                     int character_height = default_character_height);
QPushButton *make_button(QWidget *parent, const char *name, QRect geometry, const char *caption);

// A group box of radio buttons, one per item, at most one selected.
class TRadioGroup : public QGroupBox {
  public:
    TRadioGroup(QWidget *parent, const char *name, QRect geometry, const char *caption,
                const QStringList &items);
    // The selected item, or -1 for none.
    int item_index() const { return buttons_.checkedId(); }
    void set_item_index(int index);

  private:
    QButtonGroup buttons_;
};

} // namespace vantrelo
