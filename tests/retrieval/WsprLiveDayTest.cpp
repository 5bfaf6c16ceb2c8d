// SPDX-License-Identifier: GPL-3.0-or-later
// The whole day and the larger limits against a real ClickHouse server: the fixture, and a
// generated busy day of a receiving station loaded on top of it (tests/support/ReceiverDay.h),
// asked for on the receiver's side and on the transmitter's.
#include "retrieval/WsprLiveFetch.h"
#include "retrieval/WsprLiveQuery.h"
#include "support/ClickHouseServer.h"
#include "support/ReceiverDay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// A busy day: more spots than the largest limit below the whole day.
constexpr std::size_t BusyDaySpots = 25000;

/// The busy day, loaded once, with a few spots of the same station on the days around it,
/// which the date must leave out.
const ReceiverDay& busyDay() {
    static const ReceiverDay day = [] {
        ReceiverDay made;
        made.receiver = "QX8RXD";
        made.date = "2022-05-11";
        made.spots = BusyDaySpots;
        ClickHouseServer::shared().execute(ReceiverDayInsert, ReceiverDayRows(made));
        for (const char* date : {"2022-05-10", "2022-05-12"}) {
            ReceiverDay around = made;
            around.date = date;
            around.spots = 30;
            around.firstId = made.firstId + 1000000 + (date[9] - '0') * 1000;
            ClickHouseServer::shared().execute(ReceiverDayInsert, ReceiverDayRows(around));
        }
        return made;
    }();
    return day;
}

std::string field(const std::string& row, int k) {
    std::size_t start = 0;
    for (int i = 1; i < k; ++i)
        start = row.find(';', start) + 1;
    return row.substr(start, row.find(';', start) - start);
}

std::vector<std::string> ask(const WsprLiveQuestion& question) {
    WsprLiveAnswer answer;
    std::string errorText;
    const std::string address
        = BuildWsprLiveQueryAddress(ClickHouseServer::shared().baseAddress(), question);
    EXPECT_TRUE(FetchWsprLiveAnswer(address, question, answer, errorText)) << errorText;
    return answer.spotRows;
}

WsprLiveQuestion receiverQuestion(int limitPosition) {
    WsprLiveQuestion question;
    question.reporter = busyDay().receiver;
    question.bandPosition = 0; // All
    question.limitPosition = limitPosition;
    question.dateText = busyDay().date;
    return question;
}

/// The time stamps (to the minute) and transmitters of the generated day, newest first, as
/// the rows of the answer list them.
std::vector<std::string> dayNewestFirst() {
    struct Spot {
        unsigned long long id;
        std::string time;
        std::string transmitter;
    };
    std::vector<Spot> spots;
    std::istringstream rows(ReceiverDayRows(busyDay()));
    for (std::string line; std::getline(rows, line);) {
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, '\t');)
            cells.push_back(cell);
        spots.push_back({std::stoull(cells[0]), cells[1], cells[7]});
    }
    std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) {
        return a.time != b.time ? a.time > b.time : a.id > b.id;
    });
    std::vector<std::string> keys;
    for (const Spot& spot : spots)
        keys.push_back(spot.time.substr(0, 16) + "|" + spot.transmitter);
    return keys;
}

std::vector<std::string> keysOf(const std::vector<std::string>& rows) {
    std::vector<std::string> keys;
    for (const std::string& row : rows)
        keys.push_back(field(row, 1) + "|" + field(row, 2));
    return keys;
}

// "Hele dagen" brings every spot of the date, newest first, and none of the days around it;
// each larger limit the newest that many of them.
TEST(WsprLiveWholeDay, BringsEverySpotOfTheDateAndEachLimitTheNewest) {
    const std::vector<std::string> day = dayNewestFirst();
    ASSERT_EQ(day.size(), BusyDaySpots);
    const struct {
        const char* name;
        int position;
        std::size_t spots;
    } cases[] = {
        {"Thousand", 8, 1000},
        {"FiveThousand", 9, 5000},
        {"TwentyThousand", 10, 20000},
        {"WholeDay", WsprLiveWholeDayPosition, BusyDaySpots},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> rows = ask(receiverQuestion(c.position));
        ASSERT_EQ(rows.size(), c.spots);
        EXPECT_EQ(keysOf(rows), std::vector<std::string>(day.begin(), day.begin() + c.spots));
        for (const std::string& row : rows) {
            ASSERT_EQ(field(row, 9), busyDay().receiver) << row;
            ASSERT_EQ(field(row, 10), busyDay().receiverLocator) << row;
        }
    }
}

// The transmitter's side of the whole day: every spot of the fixture's busiest sender and
// band, more than the query page's 500.
TEST(WsprLiveWholeDay, TransmittersSideBringsTheWholeDayToo) {
    WsprLiveQuestion question;
    question.sender = "QX9ZZQ";
    question.bandPosition = 6; // 40m
    question.limitPosition = WsprLiveWholeDayPosition;
    question.dateText = "2022-05-10";
    const std::vector<std::string> rows = ask(question);
    EXPECT_EQ(rows.size(), FixtureSpotsAsked("QX9ZZQ", 7, "2022-05-10", "", 1000000).size());
    EXPECT_EQ(rows.size(), 600u);
    const std::set<std::string> senders = [&rows] {
        std::set<std::string> found;
        for (const std::string& row : rows)
            found.insert(field(row, 2));
        return found;
    }();
    EXPECT_EQ(senders, std::set<std::string>{"QX9ZZQ"});
}

// The receiver's question on the fixture: every sender QX7RPT heard on the band that day.
TEST(WsprLiveReceiver, BringsEverySenderTheReporterHeard) {
    WsprLiveQuestion question;
    question.reporter = "qx7rpt";
    question.bandPosition = 4; // 80m
    question.limitPosition = WsprLiveWholeDayPosition;
    question.dateText = "2022-05-10";
    const std::vector<std::string> rows = ask(question);
    const std::vector<FixtureSpot> expected
        = FixtureSpotsAsked("", 3, "2022-05-10", "QX7RPT", 1000000);
    ASSERT_EQ(rows.size(), expected.size());
    ASSERT_GE(rows.size(), 10u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]);
        EXPECT_EQ(field(rows[i], 2), expected[i].sender);
        EXPECT_EQ(field(rows[i], 6), expected[i].grid);
        EXPECT_EQ(field(rows[i], 9), "QX7RPT");
    }
}

} // namespace
