// SPDX-License-Identifier: GPL-3.0-or-later
// The fetch of "Hent logg" apart from the window: the question as the controls stood at the
// click, and the fetch of its answer, which runs on a worker thread (FetchWorker) and touches
// no widget. The window analyses and shows the answer on its own thread.
#pragma once

#include "retrieval/SpotSide.h"
#include "retrieval/SpotSource.h"
#include "retrieval/WsprLiveFetch.h"
#include "retrieval/http/HttpGetPage.h"

#include <exception>
#include <string>

#include <QMetaType>
#include <QString>

/// What "Hent logg" asks, taken from the window's controls when the fetch starts. The fetch
/// and every step after it read this, never the controls: an edit made while the fetch runs
/// counts from the next one on.
struct FetchQuestion {
    SpotSource source = SpotSource::WsprNet; ///< "Kilde"
    std::string baseAddress; ///< the source's server base address, as set
    std::string sender; ///< "Sender" as typed
    std::string reporter; ///< the reporter's callsign as typed (none is asked for: empty)
    int bandPosition = -1; ///< the selected position of "Bånd" (-1: none)
    int limitPosition = -1; ///< the selected position of "Log linjer" (-1: none)
    std::string dateText; ///< "Dato" as "YYYY-MM-DD"; empty for NULL (every date)
    SpotSide side = SpotSide::Transmitter; ///< "Som mottaker": the receiver's side
};

/// What the fetch of a question brought back.
struct FetchedAnswer {
    bool fetched = false; ///< the answer arrived whole
    bool cancelled = false; ///< the fetch was cancelled (HttpFetchOptions::cancel)
    /// The failure's message when not fetched and not cancelled and nothing was thrown: a bad
    /// address, a failure at the HTTP level, an answer of wspr.live of the wrong shape.
    std::string errorText;
    /// A failure below the HTTP level (NetworkError) or another error of the fetch, to be
    /// raised again on the window's thread; null when none.
    std::exception_ptr thrown;
    std::string page; ///< the query page's body (WSPRnet)
    WsprLiveAnswer wsprLive; ///< wspr.live's answer
};

/// Fetches the answer to a question: the query page, or wspr.live's answer. Safe on any thread;
/// throws nothing (an error is handed back in FetchedAnswer::thrown).
/// @param[in] question the question.
/// @param[in] options the fetch's choices, its cancel flag and byte count included.
[[nodiscard]] FetchedAnswer FetchAnswer(const FetchQuestion& question,
                                        const HttpFetchOptions& options);

/// Why a fetch of "Hent logg" runs.
enum class FetchPurpose {
    User, ///< the user asked ("Hent logg", Return): a failure is shown in its box
    Follow, ///< the window follows the sender: a failure of the fetch shows no box
};

/// How a fetch of "Hent logg" ended.
struct FetchOutcome {
    enum class Kind {
        Succeeded, ///< the views show the answer
        Failed, ///< the fetch, the analysis or the redraw failed; message says why
        Cancelled, ///< cancelled: the views stay as they were before it started
    };
    Kind kind = Kind::Succeeded;
    FetchPurpose purpose = FetchPurpose::User;
    QString message; ///< the failure's message; empty otherwise
};

Q_DECLARE_METATYPE(FetchOutcome)
