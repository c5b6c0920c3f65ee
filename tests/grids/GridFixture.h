// A database file of three resources for the grids' tests, loaders over it and a window to show a grid in.
#pragma once

#include "data/bookings/ResourceBookings.h"
#include "data/bookings/ResourceDateBookings.h"
#include "data/support/BookingDatabaseFixture.h"
#include "data/support/LayoutFixtures.h"
#include "platform/ui/CustomGrid.h"
#include "platform/ui/Form.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

namespace grid_test {

using layout_test::At;
using layout_test::Day;

class GridDatabase : public ::testing::Test {
protected:
    TADOConnection connection;
    TForm form;

    // A gtest fixture: each test constructs it anew, getting a freshly created database with
    // resources 1 to 3 and a form to parent its grids.
    GridDatabase() {
        // Ids and names here must match Resources below, which rebuilds the same list without
        // reading the file.
        booking_db::Create(connection, QDir(testing_env::TempDir()).filePath(QStringLiteral("grids.tvd")));
        booking_db::AddResource(connection, 1, QStringLiteral("Room A"));
        booking_db::AddResource(connection, 2, QStringLiteral("Room B"));
        booking_db::AddResource(connection, 3, QStringLiteral("Van"));
    }

    void Add(std::initializer_list<booking_db::BookingValues> bookings) {
        // One writer serves the whole list, and the bookings are written in list order.
        booking_db::BookingWriter writer(connection);
        for (const auto& b : bookings) writer.Add(b);
    }

    // Resources by id, named as in the file, described as the file describes them.
    static TResourceList Resources(std::initializer_list<int> ids) {
        TResourceList list;
        for (int id : ids) {
            // Any id other than 1 or 2 is named Van, so Resources({4}) gives a Van with id 4.
            const QString name = id == 1   ? QStringLiteral("Room A")
                                 : id == 2 ? QStringLiteral("Room B")
                                           : QStringLiteral("Van");
            // The description is the name with about before it, such as about Van for id 3.
            list.Add(name, id, QStringLiteral("about ") + name);
        }
        return list;
    }

    // Days first..last from 8:00 to 18:00 in 30-minute slots.
    bool LoadSlots(TResourceBookings& bookings, const TResourceList& resources, TDateTime first, TDateTime last) {
        bookings.SetConnection(&connection);
        // Slots of 30 minutes from 8:00 to 18:00 give 20 slots a day.
        return bookings.LoadDays(resources, 30, first, last, EncodeTime(8, 0, 0, 0), EncodeTime(18, 0, 0, 0));
    }

    bool LoadDates(TResourceDateBookings& bookings, const TResourceList& resources, data::DateListMode mode,
                   TDateTime first, TDateTime last) {
        bookings.SetConnection(&connection);
        return bookings.LoadBookings(resources, mode, first, last);
    }

    // Shows the grid in the test window at the size given.
    template <class Grid>
    Grid* Show(Grid* grid, int width, int height) {
        // The client area is sized first and the grid set to fill it from the origin; EXPECT
        // rather than ASSERT lets the test go on if exposure times out.
        form.SetClientWidth(width);
        form.SetClientHeight(height);
        grid->SetBounds(0, 0, width, height);
        form.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        return grid;
    }
};

// Only the viewport is grabbed, the same widget the mouse helpers below send their events to.
inline QImage Picture(TCustomGrid& grid) { return grid.viewport()->grab().toImage(); }

// Integer halves: Left 10 and Right 15 give x 12.
inline QPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// The result keeps an alpha byte, which callers mask off with 0xFFFFFF before comparing.
inline QRgb Rgb(TColor color) { return ui::ToQColor(color).rgb(); }

inline void SendMouse(TCustomGrid& grid, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::LeftButton) {
    QWidget* target = grid.viewport();
    // The global position is mapped from the viewport point, and sendEvent delivers the event at
    // once.
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void Click(TCustomGrid& grid, QPoint at) {
    SendMouse(grid, QEvent::MouseButtonPress, at);
    SendMouse(grid, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

inline void Hover(TCustomGrid& grid, QPoint at) { SendMouse(grid, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }

}  // namespace grid_test
