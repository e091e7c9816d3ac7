#pragma once

// The state the shell keeps for the whole run, in a few objects owned by the application object:
// where things are (AppEnvironment), how text is shown (DisplaySettings), what the browser shows
// (BrowserState) and the flags of the run (RunFlags). The open corpus and the view switches have
// their own owners (SutraCorpus, ViewOptions).

#include "corpus/data_paths.h"
#include "corpus/settings.h"
#include "corpus/sutra_corpus.h"
#include "corpus/sutra_file.h"
#include "browse/index_pane.h"
#include "browse/sutra_composer.h"

#include <array>
#include <filesystem>
#include <string>

namespace morvena {

// One lexicon file: its compressed form in the program folder and the working copy the tools
// read, which lives in the run's own temporary folder.
struct LexiconFile {
    std::filesystem::path compressed;  // e.g. <program folder>/dhatupatha.cse
    std::filesystem::path workingCopy; // e.g. <run folder>/dhatupatha.tmp
};

inline constexpr std::array<const char*, 4> kLexiconNames = {"dhatupatha", "upadhatu", "ganapatha", "amarakosha"};

struct AppEnvironment {
    std::filesystem::path programDir; // folder of the executable, exactly as the system gives it
    std::filesystem::path configDir;  // the user's config folder: rurire.ini and the view switches
    std::filesystem::path runDir;     // per-process temporary folder for the lexicon working copies

    std::string dataDir;                  // the settled data folder, no trailing separator
    std::filesystem::path sutraFilePath;  // dataDir / "sutra.pni"

    // Set when the browser is first created.
    std::array<LexiconFile, 4> lexicon; // dhatupatha, upadhatu, ganapatha, amarakosha
    std::filesystem::path initWav;
    std::filesystem::path mridangaWav;
    std::array<std::filesystem::path, 5> thunderWavs; // thunder1.wav … thunder5.wav

    std::filesystem::path iniPath() const { return configDir / std::string(kIniFileName); }
    // The folders above as the one resolver every reader asks for its paths.
    DataPaths paths() const { return DataPaths(programDir, dataDir, runDir); }
    std::filesystem::path dhatupathaTmp() const { return lexicon[0].workingCopy; }
    std::filesystem::path upadhatuTmp() const { return lexicon[1].workingCopy; }
    std::filesystem::path ganapathaTmp() const { return lexicon[2].workingCopy; }
    std::filesystem::path amarakoshaTmp() const { return lexicon[3].workingCopy; }
};

inline constexpr std::array<const char*, 4> kBookNames = {"Astadhyayi", "Siddhanta Kaumudi", "Laghu Kaumudi",
                                                          "Astadhyayi - Anthology"};

struct DisplaySettings {
    int dvnFontSize = 0;   // 14: index lists use 2 points less
    int romanFontSize = 0; // 12
    bool dvnFontOk = false;
    bool romanFontOk = false;
    std::string dvnFamily;   // the screen font chosen for Devanagari
    std::string romanFamily; // the screen font chosen for IAST
    int zoomLevel = 0;       // 1..5
    bool devanagariMode = false; // script of the declension and conjugation windows (true: Devanagari)
    RtfSizeTables sizes;
    std::array<std::string, 4> bookNames;
    ColorSettings colors;    // the user colours and the RTF colour table
    ViewSlots viewSlots = ViewSlots::olderOrder();
    DvnViewCaptions dvnViewCaptions{};
    std::uint8_t sutraFileVersion = kDefaultSutraFileVersion;
    std::uint8_t hdrByte8 = kDefaultHdrByte8;
};

struct BrowserState {
    int curSutra = 0;         // 1-based, Aṣṭādhyāyī order; 0 until the first sūtra is shown
    Book curBook = Book::Astadhyayi;
    SortOrder sortOrder = SortOrder::Numerical;
    IndexScript indexScript = IndexScript::Roman;
    std::string curListTag = "E0";
};

struct RunFlags {
    bool reloadAfterSave = false;
    bool loadingData = false;
    bool abortSave = false;
    bool srcDirCancelled = false;
};

// Everything the shell keeps for the run, owned by the application object. The sūtra shown, its
// fields and the view switches are kept by the browser's SutraView.
struct ShellState {
    AppEnvironment env;
    DisplaySettings display;
    BrowserState browser;
    RunFlags flags;
    SutraCorpus corpus; // the open sūtra file with its edit caches and index lists
};

} // namespace morvena
