/*
 * Translates symbol names into one-character strings for the icon font and loads that font. A name
 * goes through glyph() to codepoint(), which runs a binary search over a constant table sorted by
 * symbol; a miss is logged once and drawn as the fallback. fontFamily() is separate: it registers
 * the font file on its first call and remembers the family name. The text from glyph() shows the
 * intended icon only when it is drawn in that family. The shared state that changes is the set of
 * names already reported, guarded by a mutex, and the family name, set once.
 */
#include "ui/QivletSymbolTable.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>

// Carries both the notes about unknown symbols (info) and the report of a missing font (warning),
// so a logging rule can silence the first and keep the second.
Q_LOGGING_CATEGORY(lcSymbols, "lab.morvu.qivletconfig.Symbols")

namespace {

using QivletSymbolTable::Entry;

// clang-format off
constexpr std::array kEntries{
    Entry{"antenna.radiowaves.left.and.right", "settings_input_antenna", 0xE8BF},
    Entry{"arrow.clockwise", "refresh", 0xE5D5},
    Entry{"arrow.counterclockwise.circle", "settings_backup_restore", 0xE8BA},
    Entry{"arrow.down", "arrow_downward", 0xE5DB},
    Entry{"arrow.down.circle", "arrow_circle_down", 0xF181},
    Entry{"arrow.left", "arrow_back", 0xE5C4},
    Entry{"arrow.right", "arrow_forward", 0xE5C8},
    Entry{"arrow.triangle.2.circlepath", "sync", 0xE627},
    Entry{"arrow.triangle.2.circlepath.circle.fill", "change_circle", 0xE2E7},
    Entry{"arrow.trianglehead.2.clockwise", "autorenew", 0xE863},
    Entry{"arrow.up", "arrow_upward", 0xE5D8},
    Entry{"arrow.up.and.down.and.arrow.left.and.right", "open_with", 0xE89F},
    Entry{"arrow.up.circle.fill", "arrow_circle_up", 0xF182},
    Entry{"arrow.up.right", "north_east", 0xF1E1},
    Entry{"bag", "shopping_bag", 0xF1CC},
    Entry{"battery.0percent", "battery_0_bar", 0xEBDC},
    Entry{"battery.100percent", "battery_full", 0xE1A4},
    Entry{"battery.25percent", "battery_2_bar", 0xEBE0},
    Entry{"battery.50percent", "battery_4_bar", 0xEBE2},
    Entry{"battery.75percent", "battery_5_bar", 0xEBD4},
    Entry{"bell", "notifications", 0xE7F4},
    Entry{"bolt", "bolt", 0xEA0B},
    Entry{"bolt.fill", "bolt", 0xEA0B},
    Entry{"book", "book", 0xE865},
    Entry{"book.closed.fill", "book", 0xE865},
    Entry{"brain.head.profile", "psychology", 0xEA4A},
    Entry{"bubble.left", "chat_bubble_outline", 0xE0CB},
    Entry{"calendar", "calendar_today", 0xE935},
    Entry{"chart.bar.doc.horizontal", "analytics", 0xEF3E},
    Entry{"checkmark", "check", 0xE5CA},
    Entry{"checkmark.circle", "check_circle_outline", 0xE92D},
    Entry{"checkmark.circle.fill", "check_circle", 0xE86C},
    Entry{"checkmark.seal.fill", "verified", 0xEF76},
    Entry{"checkmark.shield", "verified_user", 0xE8E8},
    Entry{"chevron.down", "expand_more", 0xE5CF},
    Entry{"chevron.left", "chevron_left", 0xE5CB},
    Entry{"chevron.right", "chevron_right", 0xE5CC},
    Entry{"chevron.up", "expand_less", 0xE5CE},
    Entry{"chevron.up.chevron.down", "unfold_more", 0xE5D7},
    Entry{"circle", "radio_button_unchecked", 0xE836},
    Entry{"circle.fill", "circle", 0xEF4A},
    Entry{"circle.lefthalf.filled", "contrast", 0xEB37},
    Entry{"clock", "schedule", 0xE8B5},
    Entry{"command", "keyboard_command_key", 0xEAE7},
    Entry{"control", "keyboard_control_key", 0xEAE6},
    Entry{"cpu", "memory", 0xE322},
    Entry{"creditcard", "credit_card", 0xE870},
    Entry{"curlybraces", "data_object", 0xEAD3},
    Entry{"delete.left", "backspace", 0xE14A},
    Entry{"dial.medium", "tune", 0xE429},
    Entry{"doc.on.doc", "content_copy", 0xE14D},
    Entry{"doc.text", "description", 0xE873},
    Entry{"dock.rectangle", "call_to_action", 0xE06C},
    Entry{"dot.radiowaves.left.and.right", "sensors", 0xE51E},
    Entry{"dpad", "gamepad", 0xE30F},
    Entry{"ellipsis", "more_horiz", 0xE5D3},
    Entry{"ellipsis.circle", "pending", 0xEF64},
    Entry{"envelope", "email", 0xE0BE},
    Entry{"exclamationmark.circle.fill", "error", 0xE000},
    Entry{"exclamationmark.octagon", "report", 0xE160},
    Entry{"exclamationmark.triangle", "warning_amber", 0xF083},
    Entry{"exclamationmark.triangle.fill", "warning", 0xE002},
    Entry{"eye", "visibility", 0xE8F4},
    Entry{"eye.slash", "visibility_off", 0xE8F5},
    Entry{"film", "movie", 0xE02C},
    Entry{"film.stack", "video_library", 0xE04A},
    Entry{"flag.fill", "flag", 0xE153},
    Entry{"folder", "folder", 0xE2C7},
    Entry{"folder.fill", "folder", 0xE2C7},
    Entry{"gearshape", "settings", 0xE8B8},
    Entry{"gearshape.fill", "settings", 0xE8B8},
    Entry{"gift", "card_giftcard", 0xE8F6},
    Entry{"globe", "language", 0xE894},
    Entry{"hammer", "hardware", 0xEA59},
    Entry{"hand.draw.fill", "gesture", 0xE155},
    Entry{"hand.point.up.left", "touch_app", 0xE913},
    Entry{"hand.point.up.left.fill", "touch_app", 0xE913},
    Entry{"hand.raised", "pan_tool", 0xE925},
    Entry{"hand.raised.fill", "back_hand", 0xE764},
    Entry{"hand.tap.fill", "touch_app", 0xE913},
    Entry{"hand.thumbsdown.fill", "thumb_down", 0xE8DB},
    Entry{"hand.thumbsup.fill", "thumb_up", 0xE8DC},
    Entry{"heart.fill", "favorite", 0xE87D},
    Entry{"hourglass", "hourglass_empty", 0xE88B},
    Entry{"house", "home", 0xE88A},
    Entry{"info.circle", "info_outline", 0xE88F},
    Entry{"info.circle.fill", "info", 0xE88E},
    Entry{"key.fill", "vpn_key", 0xE0DA},
    Entry{"keyboard", "keyboard", 0xE312},
    Entry{"keyboard.badge.ellipsis", "keyboard_alt", 0xF028},
    Entry{"keyboard.fill", "keyboard", 0xE312},
    Entry{"light.max", "lightbulb", 0xE0F0},
    Entry{"lightbulb", "lightbulb", 0xE0F0},
    Entry{"lightspectrum.horizontal", "looks", 0xE3FC},
    Entry{"line.3.horizontal", "menu", 0xE5D2},
    Entry{"link", "link", 0xE157},
    Entry{"list.bullet.rectangle", "list_alt", 0xE0EE},
    Entry{"lock.fill", "lock", 0xE897},
    Entry{"lock.shield", "security", 0xE32A},
    Entry{"magnifyingglass", "search", 0xE8B6},
    Entry{"mic", "mic_none", 0xE02A},
    Entry{"mic.circle", "keyboard_voice", 0xE31D},
    Entry{"mic.fill", "mic", 0xE029},
    Entry{"mic.slash", "mic_off", 0xE02B},
    Entry{"moon.fill", "dark_mode", 0xE51C},
    Entry{"option", "keyboard_option_key", 0xEAE8},
    Entry{"paintbrush.pointed", "brush", 0xE3AE},
    Entry{"paintpalette.fill", "palette", 0xE40A},
    Entry{"pause.fill", "pause", 0xE034},
    Entry{"pawprint.fill", "pets", 0xE91D},
    Entry{"pencil", "edit", 0xE3C9},
    Entry{"person", "person", 0xE7FD},
    Entry{"person.crop.circle", "account_circle", 0xE853},
    Entry{"person.fill", "person", 0xE7FD},
    Entry{"phone", "phone", 0xE0CD},
    Entry{"photo", "image", 0xE3F4},
    Entry{"photo.artframe", "image", 0xE3F4},
    Entry{"play.circle.fill", "play_circle", 0xE1C4},
    Entry{"play.fill", "play_arrow", 0xE037},
    Entry{"play.tv", "ondemand_video", 0xE63A},
    Entry{"plus", "add", 0xE145},
    Entry{"plus.circle", "add_circle_outline", 0xE148},
    Entry{"plus.circle.fill", "add_circle", 0xE147},
    Entry{"plus.rectangle.on.rectangle", "library_add", 0xE02E},
    Entry{"power", "power_settings_new", 0xE8AC},
    Entry{"puzzlepiece.extension", "extension", 0xE87B},
    Entry{"qrcode", "qr_code", 0xEF6B},
    Entry{"questionmark.bubble", "live_help", 0xE0C6},
    Entry{"questionmark.circle", "help_outline", 0xE8FD},
    Entry{"questionmark.circle.fill", "help", 0xE887},
    Entry{"rainbow", "looks", 0xE3FC},
    Entry{"record.circle", "fiber_manual_record", 0xE061},
    Entry{"rectangle.inset.filled", "branding_watermark", 0xE06B},
    Entry{"return", "keyboard_return", 0xE31B},
    Entry{"scroll", "mouse", 0xE323},
    Entry{"shift", "keyboard_capslock", 0xE318},
    Entry{"shippingbox.fill", "inventory_2", 0xE1A1},
    Entry{"sidebar.left", "view_sidebar", 0xF114},
    Entry{"slider.horizontal.3", "tune", 0xE429},
    Entry{"sparkle", "auto_awesome", 0xE65F},
    Entry{"sparkles", "auto_awesome", 0xE65F},
    Entry{"sparkles.rectangle.stack", "auto_awesome_motion", 0xE661},
    Entry{"speaker.slash.fill", "volume_off", 0xE04F},
    Entry{"speaker.wave.2.fill", "volume_up", 0xE050},
    Entry{"square.and.arrow.down", "save_alt", 0xE171},
    Entry{"square.and.arrow.up", "ios_share", 0xE6B8},
    Entry{"square.and.pencil", "edit_note", 0xE745},
    Entry{"square.dashed", "select_all", 0xE162},
    Entry{"square.grid.3x1.below.line.grid.1x2", "grid_view", 0xE9B0},
    Entry{"square.stack.3d.up", "layers", 0xE53B},
    Entry{"star.fill", "star", 0xE838},
    Entry{"stethoscope", "medical_services", 0xF109},
    Entry{"stop.circle.fill", "stop_circle", 0xEF71},
    Entry{"stop.fill", "stop", 0xE047},
    Entry{"sun.max", "light_mode", 0xE518},
    Entry{"switch.2", "toggle_on", 0xE9F6},
    Entry{"terminal", "terminal", 0xEB8E},
    Entry{"text.bubble", "chat", 0xE0B7},
    Entry{"timer", "timer", 0xE425},
    Entry{"trash", "delete", 0xE872},
    Entry{"tray", "inbox", 0xE156},
    Entry{"waveform", "graphic_eq", 0xE1B8},
    Entry{"wifi", "wifi", 0xE63E},
    Entry{"xmark", "close", 0xE5CD},
    Entry{"xmark.circle", "highlight_off", 0xE888},
    Entry{"xmark.circle.fill", "cancel", 0xE5C9},};
// clang-format on

QString fromCodepoint(char32_t codepoint) { return QString::fromUcs4(&codepoint, 1); }

}  // namespace

namespace QivletSymbolTable {

// The span points at a constant array that lives as long as the program, so callers may keep it.
// New rows must go in at their place in byte order, because codepoint() depends on it: a dot sorts
// before letters, which puts "doc.text" ahead of "dock.rectangle".
std::span<const Entry> entries() { return kEntries; }

// Matching is exact and case-sensitive. A variant needs a row of its own, even if it shares a code
// point: "bolt" and "bolt.fill" both give 0xEA0B, while a suffix without a row finds nothing and
// does not fall back to the plain name.
std::optional<char32_t> codepoint(const QString& symbol)
{
    // The symbols in the table are plain ASCII, so one byte per character is enough, and strcmp
    // below can compare the key directly with the table's C strings.
    const QByteArray key = symbol.toLatin1();
    // Finds the first row that is not less than the key, using the same byte order the rows are
    // sorted in. A row out of order could be skipped, and its symbol would then draw the fallback
    // although it is listed.
    const auto it = std::lower_bound(kEntries.begin(), kEntries.end(), key,
                                     [](const Entry& e, const QByteArray& k) { return std::strcmp(e.symbol, k.constData()) < 0; });
    // The search gives a position, not a match: "arrow.dow" lands on "arrow.down" and is turned
    // down by the comparison. A key greater than the last row, such as "zebra", lands on the end,
    // which must be tested first because it cannot be dereferenced.
    if (it == kEntries.end() || key != it->symbol)
        return std::nullopt;
    return it->codepoint;
}

// Has three outcomes: no text for an empty name, the icon for a listed one, the fallback for the
// rest. "arrow.clockwise" gives a string holding the single character 0xE5D5. The result alone
// does not tell a caller that a name was unknown; codepoint() does.
QString glyph(const QString& symbol)
{
    // Without this test an empty name would fail the lookup, be logged as unknown and draw the
    // fallback box where a view wants no icon.
    if (symbol.isEmpty())
        return {};
    if (const auto cp = codepoint(symbol))
        return fromCodepoint(*cp);
    // Names may come from stored settings; say so once per name and draw the fallback.
    static QMutex mutex;
    // Shared by all callers for the life of the process. It gains one entry for each distinct
    // unknown name, so a view that redraws with the same bad name does not fill the log.
    static QSet<QString> reported;
    {
        // The test and the insertion have to happen under one lock; otherwise two threads could
        // both find the name absent and both report it, or change the set at the same time. The
        // lock is released before the fallback text is built.
        const QMutexLocker lock(&mutex);
        if (!reported.contains(symbol)) {
            reported.insert(symbol);
            qCInfo(lcSymbols) << "no glyph for the symbol" << symbol << "- drawing the fallback";
        }
    }
    return fallbackGlyph();
}

// Uses the constant directly, so it works without a table row. No row has this code point, so the
// fallback cannot be mistaken for a listed symbol.
QString fallbackGlyph() { return fromCodepoint(kFallbackCodepoint); }

QString fontFamily()
{
    // The initialiser runs once, and threads that arrive meanwhile wait for it. A failure is
    // remembered as well: a font installed later is not picked up until the program restarts.
    static const QString family = [] {
        // The package installs the font as WOFF and WOFF2 too, under the same family; the
        // database draws with the copy it met last. Read in full first, it meets this file
        // (drawn from the mapped file, with nothing to decompress) last.
        QFontDatabase::families();
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
        // A negative id means the file could not be loaded. The list then stays empty, so the one
        // check below covers both a failed load and a file that offers no family.
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            // The usual family name is still returned, so Qt can match an installed font of that
            // name. If there is none, Qt substitutes another font and the icons may not appear.
            qCWarning(lcSymbols) << "icon font not found at" << kFontFile << "(install fonts-material-design-icons-iconfont)";
            return QStringLiteral("Material Icons");
        }
        return families.constFirst();
    }();
    return family;
}

}  // namespace QivletSymbolTable
