// The communication calculator: by how many dB a reported SNR lies above or below the decode
// threshold of a chosen transmission mode. It also shows the details of the spot last handed
// over from the main window's analysis list; those are for information only.
#pragma once

#include "ui_u_frmKalk.h"

#include <array>
#include <cstdint>

#include <QWidget>

class TfrmKalk : public QWidget {
    Q_OBJECT

public:
    /// Decode thresholds (dB) by position of the mode box's items.
    static constexpr std::array<std::int32_t, 7> ModeThresholds = {-27, -24, -17, -7, -1, 5, 10};

    /// @param[in] mainWindow the window the calculator is centred over when first shown; it
    ///   also owns the calculator.
    explicit TfrmKalk(QWidget* mainWindow = nullptr);

    /// The calculation: the SNR box's value minus the selected mode's threshold, shown on the
    /// result line "Kalkulert SNR: <margin>dB".
    void Button3Click();
    /// A change of the mode recalculates at once.
    void ComboBox1Change();

    /// Shows the window and brings it to the front; centred over the main window on the
    /// first show, where the user left it afterwards.
    void showInFront();

    // What the hand-over of a spot sets.
    void setSpotterCallsign(const QString& callsign);
    void setLocator(const QString& locator);
    /// Held within -27..15 dB by the spin box.
    void setSnrDb(int snrDb);
    /// Held within 0..50 dBm by the spin box.
    void setPowerDbm(int powerDbm);
    void setDistanceCaption(const QString& caption);
    void setDirectionCaption(const QString& caption);

    /// The decode threshold (dB) of the mode the mode box shows.
    [[nodiscard]] std::int32_t thresholdDb() const;

signals:
    /// The user chose another mode.
    void modeChanged();

private:
    Ui::frmKalk ui;
    bool placed = false;
};
