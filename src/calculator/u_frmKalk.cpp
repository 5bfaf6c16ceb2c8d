// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/u_frmKalk.h"
#include "ui_u_frmKalk.h"

#include <algorithm>

#include "text/NumberText.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QStyledItemDelegate>

namespace {

// Labels size themselves to their text in width; their height stays that of the layout, so
// the text keeps its line.
void fitWidthToText(QLabel* label) {
    // The width is taken from the text the label holds now, so setText has to come before this
    // call; the other way round the label keeps the width of its previous text.
    label->resize(label->sizeHint().width(), label->height());
}

// The mode list's items are 20 pixels high.
class ModeItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The list view asks for this through sizeHint, which keeps the width the style works out and
    // replaces only the height.
    static constexpr int ItemHeightPx = 20;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(ItemHeightPx);
        return size;
    }
};

} // namespace

TfrmKalk::TfrmKalk(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), ui(std::make_unique<Ui::frmKalk>()) {
    ui->setupUi(this);
    // Freezes the window at the size of the form, so it has to follow setupUi, which sets that
    // size.
    setFixedSize(size());

    // The mode box is list-only (not editable), so a selection always exists and the
    // threshold lookup never sees position -1.
    ui->ComboBox1->setEditable(false);
    // setItemDelegate does not take ownership, so the box is given as the parent and deletes the
    // delegate with itself.
    ui->ComboBox1->setItemDelegate(new ModeItemDelegate(ui->ComboBox1));

    // Connected after setupUi has filled the form, so an index change made while the items are
    // inserted neither calculates nor emits modeChanged.
    connect(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(ui->ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
}

TfrmKalk::~TfrmKalk() = default;

void TfrmKalk::Button3Click() {
    const int position = ui->ComboBox1->currentIndex();
    if (position < 0 || position >= static_cast<int>(ModeThresholds.size()))
        return; // cannot happen with a list-only box holding the seven modes
    const std::int32_t threshold = ModeThresholds[static_cast<std::size_t>(position)];
    const std::int32_t snr = ui->SpinEdit1->value();
    // A positive margin means the signal lies above the threshold. With the second mode (-24) an
    // SNR of -20 gives 4; with the fourth (-7) it gives -13.
    const std::int32_t margin = snr - threshold;
    ui->Label1->setText(
        tr("Kalkulert SNR: %1dB").arg(QString::fromStdString(IntegerToText(margin))));
    fitWidthToText(ui->Label1);
}

void TfrmKalk::ComboBox1Change() {
    // Recalculates before the signal goes out, so a receiver of modeChanged finds the result line
    // already matching the new mode.
    Button3Click();
    emit modeChanged();
}

std::int32_t TfrmKalk::thresholdDb() const {
    // Unlike Button3Click this must return a number, so position -1 is clamped to 0 and yields the
    // first threshold, -27.
    const int position
        = std::clamp(ui->ComboBox1->currentIndex(), 0, static_cast<int>(ModeThresholds.size()) - 1);
    return ModeThresholds[static_cast<std::size_t>(position)];
}

void TfrmKalk::showInFront() {
    if (!placed) {
        if (const QWidget* mainWindow = parentWidget()) {
            const QRect over = mainWindow->frameGeometry();
            QRect frame = frameGeometry();
            // Centres a copy of the frame rectangle, title bar and borders included, because
            // move() also places the frame's corner and not that of the client area.
            frame.moveCenter(over.center());
            move(frame.topLeft());
        }
        // Set even without a parent window, so that a later call leaves the position alone in that
        // case too.
        placed = true;
    }
    show();
    // show() does nothing for a window that is already visible; raising and activating bring it up
    // from behind the others.
    raise();
    activateWindow();
}

void TfrmKalk::setSpotterCallsign(const QString& callsign) {
    ui->leSpotterCS->setText(callsign);
}

void TfrmKalk::setLocator(const QString& locator) {
    ui->Locator1->setText(locator);
}

void TfrmKalk::setSnrDb(int snrDb) {
    ui->SpinEdit1->setValue(snrDb);
}

void TfrmKalk::setPowerDbm(int powerDbm) {
    ui->SpinEdit3->setValue(powerDbm);
}

void TfrmKalk::setDistanceCaption(const QString& caption) {
    ui->DistanceKM->setText(caption);
    fitWidthToText(ui->DistanceKM);
}

void TfrmKalk::setDirectionCaption(const QString& caption) {
    ui->DistanceAngle->setText(caption);
    fitWidthToText(ui->DistanceAngle);
}
