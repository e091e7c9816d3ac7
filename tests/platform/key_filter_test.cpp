#include <string>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/key_filter.h"
#include "platform/win_keys.h"
#include "support/layout_keys.h"

namespace morvena {
namespace {

QString shown(const char* romanBytes)
{
    return romanDisplayText(romanBytes);
}

// A window with a word box that carries the filter, and a button whose access key is Alt+N.
struct EntryWindow {
    explicit EntryWindow(ChordTableId table) : filter(table)
    {
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        next = new QPushButton(QStringLiteral("&Next"), &window);
        brief = new QPushButton(QStringLiteral("&Brief"), &window);
        layout->addWidget(box);
        layout->addWidget(next);
        layout->addWidget(brief);
        filter.attach(box);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 60000)) << "waited 60 s for the window to become active";
        box->setFocus();
    }

    void type(const QString& start, Qt::Key key, Qt::KeyboardModifiers mods)
    {
        box->setText(start);
        box->setCursorPosition(static_cast<int>(start.size()));
        QTest::keyClick(box, key, mods);
    }

    QWidget window;
    QLineEdit* box = nullptr;
    QPushButton* next = nullptr;
    QPushButton* brief = nullptr;
    KeyFilter filter;
};

// A window with a list that carries the filter and the entry box it hands typed letters to.
struct ListWindow {
    explicit ListWindow(ChordTableId table) : filter(table)
    {
        auto* layout = new QVBoxLayout(&window);
        list = new QListWidget(&window);
        entry = new QLineEdit(&window);
        layout->addWidget(list);
        layout->addWidget(entry);
        filter.attach(list);
        filter.setEntryBox(entry);
        window.show();
    }

    QWidget window;
    QListWidget* list = nullptr;
    QLineEdit* entry = nullptr;
    KeyFilter filter;
};

struct TypedCase {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* letter; // RomanEncoding bytes of the letter typed
};

TEST(KeyFilter, ChordsInsertTheirLetterAndDeleteNothing)
{
    EntryWindow w(ChordTableId::BothCases);
    const TypedCase cases[] = {
        {Qt::Key_A, Qt::ControlModifier, "\xE1"},                     // long a; Ctrl+A would select all
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "\xDA"}, // capital retroflex s
        {Qt::Key_N, Qt::AltModifier, "\xFE"},                         // velar nasal
        {Qt::Key_H, Qt::ControlModifier, "\xF2"},                     // visarga; Ctrl+H would erase
        {Qt::Key_M, Qt::AltModifier | Qt::ShiftModifier, "\x8A"},     // capital anusvara
        {Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, "\xBD"},   // long vocalic r
        {Qt::Key_QuoteLeft, Qt::NoModifier, "\xF1"},                  // palatal nasal, no grave accent
        {Qt::Key_AsciiTilde, Qt::ShiftModifier, "\xD1"},
        {Qt::Key_E, Qt::ControlModifier, "\xE3"},                     // Ctrl+E would go to the end
        {Qt::Key_U, Qt::ControlModifier, "\xED"},                     // Ctrl+U would clear the line
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        w.type(QStringLiteral("ra"), c.key, c.mods);
        EXPECT_EQ(w.box->text(), QStringLiteral("ra") + shown(c.letter));
        EXPECT_EQ(w.box->cursorPosition(), 3);
        EXPECT_EQ(shown(c.letter).size(), 1);
    }

    // in the middle of the text the letter goes in at the caret
    w.box->setText(QStringLiteral("rma"));
    w.box->setCursorPosition(1);
    QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.box->text(), QStringLiteral("r") + shown("\xE1") + QStringLiteral("ma"));
}

TEST(KeyFilter, TheNextRealBackspaceStillWorks)
{
    EntryWindow w(ChordTableId::LowerCase);
    w.type(QStringLiteral("ab"), Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(w.box, Qt::Key_Backspace);
    EXPECT_EQ(w.box->text(), QStringLiteral("ab"));
}

TEST(KeyFilter, LowerCaseTableIgnoresShift)
{
    EntryWindow w(ChordTableId::LowerCase);
    w.type(QString(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.box->text(), shown("\xFA"));
    w.type(QString(), Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(w.box->text(), shown("\xFF"));
}

TEST(KeyFilter, ChordsComeBeforeAccessKeysAndShortcuts)
{
    EntryWindow w(ChordTableId::BothCases);
    QSignalSpy clicked(w.next, &QPushButton::clicked);
    auto* save = new QAction(&w.window);
    save->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    w.window.addAction(save);
    QSignalSpy triggered(save, &QAction::triggered);

    w.type(QString(), Qt::Key_N, Qt::AltModifier);
    w.type(w.box->text(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w.box->text(), shown("\xFE") + shown("\xFF"));
    QTest::qWait(250); // a button pressed by its access key reports the click after 100 ms
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(triggered.count(), 0);

    // a chord outside the table is left to the access keys
    QSignalSpy briefClicked(w.brief, &QPushButton::clicked);
    w.type(QString(), Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(briefClicked.count() == 1 || briefClicked.wait(30000)) << "waited 30 s for the access key's click";
    // A click the chords above had caused would have come before this one, however slow the machine.
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(w.box->text(), QString());
}

TEST(KeyFilter, KeysThatAreNoLettersTypeNoLetter)
{
    EntryWindow w(ChordTableId::BothCases);
    w.type(QStringLiteral("ka"), Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(w.box->text(), QStringLiteral("ka"));
    w.type(QStringLiteral("ka"), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(w.box->text(), QStringLiteral("ka"));
    // the keypad's 1 has the code of the letter a; the box gets only its own digit
    w.type(QStringLiteral("ka"), Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(w.box->text(), QStringLiteral("ka1"));
    // plain letters are the box's own business and come once
    w.type(QStringLiteral("ka"), Qt::Key_K, Qt::NoModifier);
    EXPECT_EQ(w.box->text(), QStringLiteral("kak"));
}

TEST(KeyFilter, ListSendsTypedLettersToItsEntryBox)
{
    ListWindow w(ChordTableId::BothCases);
    auto* list = w.list;
    auto* entry = w.entry;
    list->addItems({QStringLiteral("one"), QStringLiteral("two")});
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window, 60000)) << "waited 60 s for the window to become active";
    list->setFocus();

    QTest::keyClick(list, Qt::Key_K);
    EXPECT_TRUE(entry->hasFocus());
    QTest::keyClick(entry, Qt::Key_A); // the box now types by itself
    list->setFocus();
    QTest::keyClick(list, Qt::Key_M, Qt::ShiftModifier);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(entry->text(), QStringLiteral("kaM") + shown("\xE1"));

    // function and keypad keys stay with the list and type nothing
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F1);
    QTest::keyClick(list, Qt::Key_1, Qt::KeypadModifier);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(entry->text(), QStringLiteral("kaM") + shown("\xE1"));
}

TEST(KeyFilter, TreeWithoutEntryBoxSearchesItsItemsForChordLetters)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* found; // RomanEncoding bytes of the item that becomes current
    } cases[] = {
        {Qt::Key_S, Qt::AltModifier, "\xFF\xE5"},                    // Alt+S types ś
        {Qt::Key_S, Qt::ControlModifier, "\xFA" "a\xFA"},               // Ctrl+S types ṣ
        {Qt::Key_A, Qt::ControlModifier, "\xE1s"},                    // Ctrl+A types ā
        {Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, "\xFF\xE5"}, // small letters only
        {Qt::Key_S, Qt::NoModifier, "sad"},                           // a plain key searches by itself
        {Qt::Key_QuoteLeft, Qt::NoModifier, "\xF1" "a"},                 // the grave key types ñ
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tree = new QTreeWidget(&window);
        layout->addWidget(tree);
        for (const char* item : {"ad", "\xE1s", "bh\xED", "\xF1" "a", "sad", "\xFF\xE5", "\xFA" "a\xFA"})
            tree->addTopLevelItem(new QTreeWidgetItem(QStringList{shown(item)}));
        KeyFilter filter(ChordTableId::LowerCase);
        filter.attach(tree);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000)) << "waited 60 s for the window to become active";
        tree->setFocus();
        QTest::keyClick(tree, c.key, c.mods);
        ASSERT_NE(tree->currentItem(), nullptr) << c.found;
        EXPECT_EQ(tree->currentItem()->text(0), shown(c.found));
        EXPECT_TRUE(tree->hasFocus());
    }
}

TEST(KeyFilter, EditableComboBoxAndReadOnlyBox)
{
    KeyFilter filter(ChordTableId::LowerCase);
    QComboBox combo;
    combo.setEditable(true);
    filter.attach(&combo);
    QTest::keyClick(combo.lineEdit(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(combo.currentText(), shown("\x9A"));

    QLineEdit readOnly(QStringLiteral("ka"));
    readOnly.setReadOnly(true);
    filter.attach(&readOnly);
    QTest::keyClick(&readOnly, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(readOnly.text(), QStringLiteral("ka"));
}

TEST(KeyFilter, LettersShowInTransliteration)
{
    EntryWindow w(ChordTableId::BothCases);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char16_t* text;
    } cases[] = {
        {Qt::Key_A, Qt::ControlModifier, u"\u0101"},                     // ā
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, u"\u1E62"}, // Ṣ
        {Qt::Key_N, Qt::AltModifier, u"\u1E45"},                         // ṅ
        {Qt::Key_H, Qt::ControlModifier, u"\u1E25"},                     // ḥ
        {Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, u"\u015A"},     // Ś
        {Qt::Key_QuoteLeft, Qt::NoModifier, u"\u00F1"},                  // ñ
    };
    for (const auto& c : cases) {
        w.type(QStringLiteral("ka"), c.key, c.mods);
        EXPECT_EQ(w.box->text(), QStringLiteral("ka") + QString::fromUtf16(c.text));
    }
}

using testing::LayoutKey;
using testing::pressLayoutKey;

// Under a Devanagari layout the letter keys print vowel signs and consonants, under a German one
// the key left of 1 is a dead key: the chords are the keys' places all the same.
TEST(KeyFilter, ChordsAreReadFromTheKeysPlaceOnAnyLayout)
{
    const struct {
        LayoutKey key;
        const char* letter; // RomanEncoding bytes of the letter typed
    } cases[] = {
        {{"Devanagari Ctrl+A", 0x094B, Qt::ControlModifier, 38, 0x100094B, u"\u094B"}, "\xE1"},
        {{"Devanagari Alt+S", 0x0947, Qt::AltModifier, 39, 0x1000947, u"\u0947"}, "\xFF"},
        {{"Devanagari Ctrl+Shift+S", 0x0948, Qt::ControlModifier | Qt::ShiftModifier, 39, 0x1000948, u"\u0948"}, "\xDA"},
        {{"Devanagari Ctrl+Alt+R", 0x0940, Qt::ControlModifier | Qt::AltModifier, 27, 0x1000940, u"\u0940"}, "\xBD"},
        {{"Devanagari key left of 1", 0x094A, Qt::NoModifier, 49, 0x100094A, u"\u094A"}, "\xF1"},
        {{"German dead key left of 1", Qt::Key_Dead_Circumflex, Qt::NoModifier, 49, 0xFE52, u""}, "\xF1"},
        {{"German Shift+key left of 1", Qt::Key_degree, Qt::ShiftModifier, 49, 0xB0, u"\u00B0"}, "\xD1"},
        {{"German Ctrl+A", Qt::Key_A, Qt::ControlModifier, 38, 'a', u"\x01"}, "\xE1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.name);
        EntryWindow w(ChordTableId::BothCases);
        w.box->setText(QStringLiteral("ka"));
        pressLayoutKey(w.box, c.key);
        EXPECT_EQ(w.box->text(), QStringLiteral("ka") + shown(c.letter));
    }

    // A list hands a plain key to its box by what the layout prints where that is a Latin letter
    // (the German Z lies where a US layout has Y), by its place where the layout prints another
    // script.
    ListWindow lw(ChordTableId::LowerCase);
    for (const LayoutKey& k : {LayoutKey{"German Z", Qt::Key_Z, Qt::NoModifier, 29, 'z', u"z"},
                               LayoutKey{"Devanagari K", 0x0917, Qt::NoModifier, 45, 0x1000917, u"\u0917"}}) {
        lw.list->setFocus();
        pressLayoutKey(lw.list, k);
    }
    EXPECT_EQ(lw.entry->text(), QStringLiteral("zk"));
}

// A key of the layout types into a box only what the box reads: a transliteration box takes no
// Devanagari and no German letter, a box that reads Devanagari takes it, and keys that type no
// text (Backspace) or are the box's shortcuts (Ctrl+V) still work.
TEST(KeyFilter, LayoutKeysTypeOnlyWhatTheBoxReads)
{
    const LayoutKey germanO{"German \u00F6", Qt::Key_Odiaeresis, Qt::NoModifier, 47, 0xF6, u"\u00F6"};
    const LayoutKey germanS{"German \u00DF", Qt::Key_ssharp, Qt::NoModifier, 20, 0xDF, u"\u00DF"};
    const LayoutKey germanZ{"German Z", Qt::Key_Z, Qt::NoModifier, 29, 'z', u"z"};
    const LayoutKey usPlus{"US +", Qt::Key_Plus, Qt::ShiftModifier, 21, '+', u"+"};
    const LayoutKey backspace{"Backspace", Qt::Key_Backspace, Qt::NoModifier, 22, 0xFF08, u"\b"};
    const struct {
        ChordTableId table;
        bool devanagari;
        LayoutKey key;
        const char16_t* typed; // after "ka"
    } cases[] = {
        {ChordTableId::LowerCase, false, testing::kDevanagariKa, u"ka"},
        {ChordTableId::LowerCase, false, testing::kDevanagariSignAa, u"ka"},
        {ChordTableId::BothCases, false, testing::kDevanagariKa, u"ka"},
        {ChordTableId::LowerCase, false, germanO, u"ka"},
        {ChordTableId::LowerCase, false, germanS, u"ka"},
        {ChordTableId::LowerCase, false, testing::kDevanagariCtrlA, u"ka\u0101"},
        {ChordTableId::LowerCase, false, germanZ, u"kaz"},
        {ChordTableId::LowerCase, false, usPlus, u"ka+"},
        {ChordTableId::LowerCase, false, backspace, u"k"},
        {ChordTableId::BothCases, true, testing::kDevanagariKa, u"ka\u0915"},
        {ChordTableId::BothCases, true, testing::kDevanagariSignAa, u"ka\u093E"},
        {ChordTableId::BothCases, true, germanO, u"ka"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key.name) + (c.devanagari ? " in a box that reads Devanagari" : ""));
        EntryWindow w(c.table);
        w.filter.setTakesDevanagari(c.devanagari);
        w.box->setText(QStringLiteral("ka"));
        pressLayoutKey(w.box, c.key);
        EXPECT_EQ(w.box->text(), QString::fromUtf16(c.typed));
    }

    // An editable combo box takes the key from the keyboard itself and hands it to its line.
    QComboBox combo;
    combo.setEditable(true);
    KeyFilter filter(ChordTableId::LowerCase);
    filter.attach(&combo);
    pressLayoutKey(&combo, testing::kDevanagariKa);
    pressLayoutKey(&combo, germanZ);
    EXPECT_EQ(combo.currentText(), QStringLiteral("z"));

    // Ctrl+V pastes what the clipboard holds also where the layout gives the key a Devanagari
    // text: the box's shortcuts are no typed text.
    EntryWindow w(ChordTableId::LowerCase);
    QApplication::clipboard()->setText(QStringLiteral("deva"));
    w.box->clear();
    pressLayoutKey(w.box, {"Devanagari Ctrl+V", Qt::Key_V, Qt::ControlModifier, 55, 0x1000935, u"\u0935"});
    EXPECT_EQ(w.box->text(), QStringLiteral("deva"));
}

TEST(KeyFilter, InputMethodsLeaveOnlyWhatTheBoxReads)
{
    KeyFilter roman(ChordTableId::LowerCase);
    KeyFilter both(ChordTableId::BothCases);
    both.setTakesDevanagari(true);
    QLineEdit romanBox;
    QLineEdit bothBox;
    roman.attach(&romanBox);
    both.attach(&bothBox);

    // Neither box takes an input method, so a dead key reaches it as a key; every other question
    // is answered as the box answers it.
    for (QLineEdit* box : {&romanBox, &bothBox}) {
        QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
        QCoreApplication::sendEvent(box, &query);
        EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
        EXPECT_EQ(query.value(Qt::ImHints), box->inputMethodQuery(Qt::ImHints));
    }

    const struct {
        const char16_t* committed;
        const char16_t* roman;
        const char16_t* both;
    } cases[] = {
        {u"\u00E2", u"", u""},                               // a dead circumflex over a
        {u"\u0101", u"\u0101", u"\u0101"},                 // ā from a compose sequence
        {u"\u1E62a \u00F1", u"\u1E62a \u00F1", u"\u1E62a \u00F1"}, // Ṣa ñ
        {u"\u0915\u093E", u"", u"\u0915\u093E"},          // का
        {u"r\u00E9\u00FCk", u"rk", u"rk"},
    };
    for (const auto& c : cases) {
        for (QLineEdit* box : {&romanBox, &bothBox}) {
            box->clear();
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUtf16(c.committed));
            QCoreApplication::sendEvent(box, &commit);
            EXPECT_EQ(box->text(), QString::fromUtf16(box == &romanBox ? c.roman : c.both))
                << QString::fromUtf16(c.committed).toStdString();
        }
    }
}

TEST(KeyFilter, RomanBytesShowAsOneCharacterEach)
{
    for (int b = 32; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        EXPECT_EQ(romanDisplayText(std::string(1, byte)).size(), 1) << b;
    }
    EXPECT_EQ(romanDisplayText(""), QString());
}

struct WinKeyCase {
    int qtKey;
    Qt::KeyboardModifiers mods;
    int code;
};

TEST(WinKeys, QtKeysBecomeWindowsKeyCodes)
{
    const WinKeyCase cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65},          {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_1, Qt::NoModifier, 49},          {Qt::Key_1, Qt::KeypadModifier, 97},
        {Qt::Key_0, Qt::KeypadModifier, 96},      {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49},  {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F10, Qt::NoModifier, 121},       {Qt::Key_QuoteLeft, Qt::NoModifier, 192},
        {Qt::Key_AsciiTilde, Qt::ShiftModifier, 192}, {Qt::Key_Apostrophe, Qt::NoModifier, 222},
        {Qt::Key_Delete, Qt::NoModifier, 46},     {Qt::Key_Backspace, Qt::NoModifier, 8},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},  {Qt::Key_Home, Qt::KeypadModifier, 36},
        {Qt::Key_ScrollLock, Qt::NoModifier, 145}, {Qt::Key_NumLock, Qt::NoModifier, 144},
        {Qt::Key_Eacute, Qt::NoModifier, 0},
    };
    for (const WinKeyCase& c : cases)
        EXPECT_EQ(windowsKeyCode(c.qtKey, c.mods), c.code) << QKeySequence(c.qtKey).toString().toStdString();

    // Keys with their place: a Latin layout's letters and signs are what it prints, other scripts'
    // letters and dead keys are their places, the key left of 1 is the grave key.
    const struct {
        int qtKey;
        quint32 place;
        int code;
    } placed[] = {
        {Qt::Key_Z, 29, 90},            {Qt::Key_Y, 52, 89},          {Qt::Key_Minus, 61, 189},
        {0x0915, 45, 75},               {0x094B, 38, 65},             {0x0947, 39, 83},
        {Qt::Key_Odiaeresis, 47, 186},  {Qt::Key_Dead_Acute, 21, 187}, {Qt::Key_Dead_Circumflex, 49, 192},
        {Qt::Key_twosuperior, 49, 192}, {Qt::Key_QuoteLeft, 49, 192}, {0x0967, 10, 49},
        {Qt::Key_F1, 67, 112},          {0x0915, 0, 0},
    };
    for (const auto& c : placed) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, Qt::NoModifier, c.place, 0, 0);
        EXPECT_EQ(windowsKeyCode(event), c.code) << std::hex << c.qtKey << " at " << std::dec << c.place;
    }
    const QKeyEvent keypad(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, 87, 0, 0);
    EXPECT_EQ(windowsKeyCode(keypad), 97);

    EXPECT_EQ(windowsModifierBits(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    EXPECT_EQ(windowsModifierBits(Qt::AltModifier | Qt::KeypadModifier | Qt::MetaModifier), 4);
    EXPECT_EQ(windowsModifierBits(Qt::NoModifier), 0);
}

} // namespace
} // namespace morvena
