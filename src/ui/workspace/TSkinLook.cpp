/*
 * Turns a skin name into the application's look: the kChrome row picked by the scheme's row for
 * that name feeds both a QPalette and a style sheet. PaletteOf sets the base roles straight from
 * the row and derives the alternate, bevel and disabled colours from it, with the dark flag
 * choosing lighter or darker shades. StyleSheetOf fills %-placeholders in a fixed sheet with the
 * row's colours and a few derived ones. Apply switches the application to Fusion, then sets the
 * palette and the sheet.
 */
#include "TSkinLook.h"

#include "core/workspace/TSkinScheme.h"

#include <QApplication>
#include <QColor>
#include <QStyle>
#include <QStyleFactory>

namespace {

// One row per skin in the order of the scheme's table: window, window text, base, base text,
// button, button text, highlight, highlight text, title, title text, border, dark.
// clang-format off
constexpr TSkinLook::TChrome kChrome[] = {
    // Darkside: graphite with amber.
    {0x2B2B2B, 0xE6E6E6, 0x222222, 0xE6E6E6, 0x3A3A3A, 0xF0F0F0, 0xC8A030, 0x000000, 0x1C1C1C, 0xFEE17A, 0x4A4A4A, true},
    // Darkroom: black console, orange accents.
    {0x161616, 0xD8D8D8, 0x000000, 0xE0E0E0, 0x262626, 0xE8E8E8, 0xC86400, 0xFFFFFF, 0x0A0A0A, 0xFF9A30, 0x333333, true},
    // Caramel: warm sand.
    {0xEAE3CE, 0x3B2A1A, 0xFBFAF4, 0x1E140A, 0xE0D5B6, 0x2E2010, 0xC08040, 0xFFFFFF, 0xD6C6A0, 0x3B2A1A, 0xB8A47C, false},
    // Coffee: cream and brown.
    {0xE8E2D1, 0x3A2A20, 0xFFFDF7, 0x1A100A, 0xDCD3BC, 0x3A2A20, 0x8B5A3C, 0xFFFFFF, 0x7A5C44, 0xFFF8E8, 0xBBAE8D, false},
    // Pumpkin: charcoal and orange.
    {0x3A3A3A, 0xF0F0F0, 0x4A4A4A, 0xF4F4F4, 0x505050, 0xF4F4F4, 0xFDA219, 0x000000, 0x262626, 0xFDA219, 0x5C5C5C, true},
    // Seven: light blue glass.
    {0xDDE8F5, 0x1E1E1E, 0xFFFFFF, 0x000000, 0xEAF1FA, 0x1E1E1E, 0x1E78D8, 0xFFFFFF, 0xBFD3EE, 0x10305A, 0x9DB5D6, false},
    // Sharp: cool grey-blue.
    {0xBEC0CF, 0x101020, 0xE6E8F2, 0x000000, 0xD8D9E2, 0x101020, 0x626677, 0xFFFFFF, 0x626677, 0xFFFFFF, 0x8A8DA0, false},
    // Stardust: pale blue and white.
    {0xDDE3F0, 0x1A1A40, 0xF8F9FE, 0x000000, 0xE9EDF8, 0x1A1A40, 0x7F8FCF, 0xFFFFFF, 0xA5B4D8, 0x101040, 0x9AA6C8, false},
    // Office2007Black: dark frame around light lists.
    {0x535353, 0xF0F0F0, 0xF5F5F5, 0x000000, 0x6F7074, 0xFFFFFF, 0xF5C55B, 0x000000, 0x3C3C3C, 0xFFFFFF, 0x2F2F2F, true},
    // Office2007Blue.
    {0xBFDBFF, 0x15428B, 0xFFFFFF, 0x000000, 0xD9E9FF, 0x15428B, 0xF9D37A, 0x000000, 0x8DB2E3, 0x0F2F63, 0x6593CF, false},
    // Office2007Silver.
    {0xD0D4DD, 0x1E1E1E, 0xFFFFFF, 0x000000, 0xE0E2E6, 0x1E1E1E, 0xFFE38F, 0x000000, 0xB5BAC4, 0x1E1E1E, 0x8F949C, false},
    // Office2010Black.
    {0x444444, 0xF0F0F0, 0xA3A3A3, 0x000000, 0x5A5A5A, 0xF4F4F4, 0xFAC15A, 0x000000, 0x2E2E2E, 0xFFFFFF, 0x262626, true},
    // Office2010Blue.
    {0xCFDDEE, 0x1E395B, 0xFFFFFF, 0x000000, 0xE6EFFB, 0x1E395B, 0xFCE48D, 0x000000, 0xA9C2E0, 0x1E395B, 0x849DBD, false},
    // Office2010Silver.
    {0xE9EDF1, 0x3B3B3B, 0xFFFFFF, 0x000000, 0xF1F3F7, 0x3B3B3B, 0xFCE48D, 0x000000, 0xD4D9E0, 0x3B3B3B, 0xA5ACB5, false},
};
// clang-format on

static_assert(std::size(kChrome) == 14, "one look per skin of the scheme");

// QColor::name gives the "#rrggbb" form the style sheet expects.
QString Hex(QRgb colour)
{
    return QColor::fromRgb(colour).name();
}

}  // namespace

TSkinLook::TChrome TSkinLook::ChromeOf(const QString& skinName)
{
    // kChrome rows must stay in the scheme's order; the static_assert checks only that there are
    // 14, and RowOf's result is used as an index without a range check.
    return kChrome[TSkinScheme::RowOf(skinName)];
}

// Builds a complete palette from the skin's row on each call; nothing is cached.
QPalette TSkinLook::PaletteOf(const QString& skinName)
{
    const TChrome c = ChromeOf(skinName);
    const auto colour = [](QRgb rgb) { return QColor::fromRgb(rgb); };
    QPalette p;
    p.setColor(QPalette::Window, colour(c.window));
    p.setColor(QPalette::WindowText, colour(c.windowText));
    p.setColor(QPalette::Base, colour(c.base));
    // Alternate rows step away from the base: lighter(115) raises its brightness by 15 % on dark
    // skins, and darker(104) divides it by 1.04 on light ones.
    p.setColor(QPalette::AlternateBase, colour(c.dark ? QColor(c.base).lighter(115).rgb()
                                                      : QColor(c.base).darker(104).rgb()));
    p.setColor(QPalette::Text, colour(c.baseText));
    p.setColor(QPalette::Button, colour(c.button));
    p.setColor(QPalette::ButtonText, colour(c.buttonText));
    p.setColor(QPalette::Highlight, colour(c.highlight));
    p.setColor(QPalette::HighlightedText, colour(c.highlightText));
    // Tooltip roles take the title colours, although the style sheet below gives QToolTip the base
    // colours.
    p.setColor(QPalette::ToolTipBase, colour(c.title));
    p.setColor(QPalette::ToolTipText, colour(c.titleText));
    // These three roles have no column in the row, so the dark flag picks one of two fixed values
    // for each.
    p.setColor(QPalette::PlaceholderText, colour(c.dark ? 0x8A8A8A : 0x7A7A7A));
    p.setColor(QPalette::BrightText, colour(c.dark ? 0xFFFFFF : 0x000000));
    p.setColor(QPalette::Link, colour(c.dark ? 0x7FB8FF : 0x1A5FB4));
    // Fusion draws bevels from these.
    const QColor button = colour(c.button);
    // Dark skins spread the bevel shades further: lighter(140) and lighter(120) against 115 and
    // 107 on light skins, darker(120) and darker(160) against 130 and 170.
    p.setColor(QPalette::Light, button.lighter(c.dark ? 140 : 115));
    p.setColor(QPalette::Midlight, button.lighter(c.dark ? 120 : 107));
    p.setColor(QPalette::Mid, button.darker(c.dark ? 120 : 130));
    p.setColor(QPalette::Dark, button.darker(c.dark ? 160 : 170));
    p.setColor(QPalette::Shadow, colour(0x000000));
    // Disabled texts stay readable but clearly fainter.
    const QColor faint = colour(c.dark ? 0x7A7A7A : 0x8C8C8C);
    // setColor without a group sets every group, so these calls override only the Disabled group
    // and leave Active and Inactive as set above.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, faint);
    // A disabled selection shows in the border colour instead of the highlight.
    p.setColor(QPalette::Disabled, QPalette::Highlight, colour(c.border));
    return p;
}

// Builds the whole sheet anew on each call from the row's colours.
QString TSkinLook::StyleSheetOf(const QString& skinName)
{
    const TChrome c = ChromeOf(skinName);
    const QColor button = QColor::fromRgb(c.button);
    // Hover shades the button the same way as the palette bevels: 30 % lighter on dark skins,
    // darker(108) on light ones.
    const QColor hover = c.dark ? button.lighter(130) : button.darker(108);
    // Each %name is a placeholder filled from the values list below; a %name left out of that list
    // stays in the sheet as literal text.
    QString sheet = QStringLiteral(R"(
QMainWindow, QDialog { background: %window; color: %windowText; }
QMainWindow::separator { background: %border; width: 4px; height: 4px; }
QMainWindow::separator:hover { background: %highlight; }
QToolBar { background: %window; border: none; border-bottom: 1px solid %border; spacing: 2px; padding: 2px; }
QToolBar QToolButton { color: %windowText; background: transparent; border: 1px solid transparent; border-radius: 3px; padding: 3px 6px; }
QToolBar QToolButton:hover { background: %hover; color: %buttonText; border-color: %border; }
QToolBar QToolButton:checked { background: %button; color: %buttonText; border-color: %highlight; }
QToolBar QToolButton:pressed { background: %highlight; color: %highlightText; }
QToolBar QToolButton:disabled { color: %faint; }
QToolBar QLabel { color: %windowText; }
QToolBar::separator { background: %border; width: 1px; margin: 4px 3px; }
QDockWidget { color: %titleText; }
QDockWidget::title { background: %title; color: %titleText; padding: 3px 6px; border-bottom: 1px solid %border; text-align: left; }
QTabBar::tab { background: %button; color: %buttonText; border: 1px solid %border; border-bottom: none; padding: 3px 10px; margin-right: 1px; border-top-left-radius: 3px; border-top-right-radius: 3px; }
QTabBar::tab:selected { background: %title; color: %titleText; border-bottom: 2px solid %highlight; }
QTabBar::tab:hover:!selected { background: %hover; }
QTabWidget::pane { border: 1px solid %border; }
QPushButton, QToolButton { background: %button; color: %buttonText; border: 1px solid %border; border-radius: 3px; padding: 3px 8px; }
QToolButton { padding: 2px 4px; }
QPushButton:hover, QToolButton:hover { background: %hover; }
QPushButton:pressed, QPushButton:checked, QToolButton:pressed, QToolButton:checked { background: %highlight; color: %highlightText; }
QPushButton:disabled, QToolButton:disabled { color: %faint; }
QPushButton:default { border: 1px solid %highlight; }
QComboBox, QLineEdit, QSpinBox, QDoubleSpinBox { background: %base; color: %baseText; border: 1px solid %border; border-radius: 2px; padding: 2px 4px; selection-background-color: %highlight; selection-color: %highlightText; }
QComboBox QAbstractItemView { background: %base; color: %baseText; selection-background-color: %highlight; selection-color: %highlightText; }
QMenu { background: %base; color: %baseText; border: 1px solid %border; }
QMenu::item { padding: 4px 22px 4px 22px; }
QMenu::item:selected { background: %highlight; color: %highlightText; }
QMenu::item:disabled { color: %faint; }
QMenu::separator { height: 1px; background: %border; margin: 3px 6px; }
QMenuBar { background: %title; color: %titleText; }
QStatusBar { background: %window; color: %windowText; border-top: 1px solid %border; }
QStatusBar QLabel { color: %windowText; padding: 0 6px; }
QToolTip { background: %base; color: %baseText; border: 1px solid %border; }
QScrollBar:vertical { background: %window; width: 12px; margin: 0; }
QScrollBar:horizontal { background: %window; height: 12px; margin: 0; }
QScrollBar::handle { background: %handle; border-radius: 4px; margin: 2px; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::handle:hover { background: %highlight; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QAbstractScrollArea::corner { background: %window; }
QHeaderView::section { background: %button; color: %buttonText; border: none; border-right: 1px solid %border; border-bottom: 1px solid %border; padding: 2px 4px; }
QSlider::groove:horizontal { height: 4px; background: %border; border-radius: 2px; }
QSlider::handle:horizontal { background: %highlight; width: 12px; margin: -6px 0; border-radius: 6px; }
QSlider::groove:vertical { width: 4px; background: %border; border-radius: 2px; }
QSlider::handle:vertical { background: %highlight; height: 12px; margin: 0 -6px; border-radius: 6px; }
QProgressBar { background: %base; border: 1px solid %border; border-radius: 2px; color: %baseText; text-align: center; }
QProgressBar::chunk { background: %highlight; }
QGroupBox { border: 1px solid %border; border-radius: 3px; margin-top: 10px; padding-top: 4px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; color: %windowText; }
QCheckBox, QRadioButton { color: %windowText; }
)");
    // These are the same two disabled text colours as in PaletteOf, so text disabled through
    // either path looks alike; change both together.
    const QColor faint = QColor::fromRgb(c.dark ? 0x7A7A7A : 0x8C8C8C);
    // Scroll-bar handles stand further from the button colour than hover does: lighter(150) on
    // dark skins, darker(125) on light ones.
    const QColor handle = c.dark ? button.lighter(150) : button.darker(125);
    // Longer names first, so that "%window" does not eat "%windowText".
    const std::pair<const char*, QString> values[] = {
        {"%windowText", Hex(c.windowText)},
        {"%window", Hex(c.window)},
        {"%baseText", Hex(c.baseText)},
        {"%base", Hex(c.base)},
        {"%buttonText", Hex(c.buttonText)},
        {"%button", Hex(c.button)},
        {"%highlightText", Hex(c.highlightText)},
        {"%highlight", Hex(c.highlight)},
        {"%titleText", Hex(c.titleText)},
        {"%title", Hex(c.title)},
        {"%border", Hex(c.border)},
        {"%hover", hover.name()},
        {"%faint", faint.name()},
        {"%handle", handle.name()},
    };
    // replace substitutes every occurrence, one key at a time in list order, so each key must come
    // after any longer key that starts with it, as %baseText, %buttonText, %highlightText and
    // %titleText do.
    for (const auto& [key, value] : values) sheet.replace(QLatin1String(key), value);
    return sheet;
}

void TSkinLook::Apply(QApplication& application, const QString& skinName)
{
    // If Fusion cannot be created, the current style stays, but the palette and the sheet are
    // still applied.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        // setStyle takes ownership of the new style; when the application already runs Fusion, the
        // fresh instance is deleted instead, which avoids a needless restyle.
        if (application.style()->name() != fusion->name())
            application.setStyle(fusion);
        else
            delete fusion;
    }
    // The palette and the sheet come after the style so they apply on top of it; the sheet's rules
    // then take precedence over the palette for the widgets they match.
    application.setPalette(PaletteOf(skinName));
    application.setStyleSheet(StyleSheetOf(skinName));
}
