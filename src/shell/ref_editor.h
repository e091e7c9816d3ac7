#pragma once

// The editor of the reference and the four commentary numbers above the detail pane
// (`tbRefModify`): a double click lays a small box over a label with its value selected; Enter
// stores the value for the current sūtra and shows it on the label; Esc or leaving the box
// discards it. Numbers are taken only in 0..32767, the range the file's two-digit numbers hold.

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;
class QWidget;

namespace morvena {

class SutraCorpus;
class SutraView;
class lbl3D;

inline constexpr int kRefEditorReference = 4; // the Tag digit of the reference; 0..3 the numbers
inline constexpr int kMaxRefNumber = 32767;

// The number Enter stores: the text's leading number rounded to the nearest integer (halves to the
// even one); an empty or non-numeric text gives 0. Nothing when it lies outside 0..32767.
std::optional<int> refEditNumber(std::string_view text);

// The per-sūtra string with number k (0 Kāśikā .. 3 Laghu) replaced by `n`: only its two
// characters change. A string shorter than the number block is padded with zero digits first.
std::string storeKaumudiNumber(std::string refNumbers, int k, int n);
// The per-sūtra string with its reference (from character 9 on) replaced.
std::string storeReference(std::string refNumbers, std::string_view reference);

// The caption prefixes of the number labels: "KK: ", "SK: ", "MK: ", "LK: ".
QString kaumudiPrefix(int k);

class RefEditor : public QObject {
    Q_OBJECT
public:
    // The box is made inside `frame` (the frame of the labels). The view gives the current sūtra
    // and keeps the captions the commit of an edited pane reads.
    RefEditor(SutraCorpus* corpus, SutraView* view, QWidget* frame, lbl3D* refLabel,
              std::array<lbl3D*, 4> kaumudiLabels, QObject* parent = nullptr);

    QLineEdit* box() const { return box_; }
    // The Tag: "0k".."3k" or "4r"; "" while closed.
    QString tag() const { return tag_; }
    bool isOpen() const;

    // `lbl3DKaumudi_DblClick` / `lbl3DRef_DblClick`: opens the box on label 0..3, or 4 the reference.
    void openOn(int index);
    // Enter: stores the value; false (the box stays open) when a number is out of range.
    bool commit();
    // Esc: empties and hides the box; nothing is stored.
    void cancel();
    // Hides the box without storing (loss of focus, a new sūtra, Esc in an index list).
    void hideBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    lbl3D* labelOf(int index) const;

    SutraCorpus* corpus_;
    SutraView* view_;
    QPointer<lbl3D> refLabel_;
    std::array<QPointer<lbl3D>, 4> kaumudiLabels_;
    QLineEdit* box_ = nullptr;
    QString tag_;
};

} // namespace morvena
