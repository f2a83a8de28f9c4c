/*
 * Checks the shared UI ticker. Each pass of tickClients calls every registered client once, and
 * its 16 ms timer runs only while at least one client is registered. Clients removed, added or
 * deleted in the middle of a pass, or destroyed outright, get no stray call. The ticker itself is
 * a shared resource that lives only while something holds it.
 */
#include "RealWindow.h"
#include "ui/common/UiTicker.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A test client that counts its ticks and can run a hook from inside a tick, so it can remove, add
// or delete clients mid-pass.
struct CountingClient : TamUiTicker::Client
{
    void tick() override
    {
        ++ticks;

        if (onTick)
            onTick();
    }

    // Reaches the ticker held through the client base, so each test gets the shared instance
    // through a client.
    TamUiTicker& shared() { return *ticker; }

    int ticks = 0;
    std::function<void()> onTick;
};
} // namespace

TEST (UiTicker, ticksEveryRegisteredClientOncePerPassAndNeverAfterRemoval)
{
    CountingClient a, b;
    auto& ticker = a.shared();
    ticker.addClient (&a);
    ticker.addClient (&b);
    // Adding a again is ignored: the count stays at two and a is ticked once per pass.
    ticker.addClient (&a);

    EXPECT_EQ (ticker.getNumClients(), 2);

    for (int i = 0; i < 3; ++i)
        ticker.tickClients();

    ticker.removeClient (&a);
    ticker.tickClients();

    // Three passes with a and one without it: a gets 3 ticks and b gets 4.
    EXPECT_EQ (a.ticks, 3);
    EXPECT_EQ (b.ticks, 4);
}

TEST (UiTicker, runsItsTimerOnlyWhileAClientIsRegistered)
{
    CountingClient a, stranger;
    auto& ticker = a.shared();
    EXPECT_FALSE (ticker.isRunning());

    ticker.addClient (&a);
    EXPECT_TRUE (ticker.isRunning());
    EXPECT_EQ (ticker.getIntervalMs(), 16);

    // Removing a client that was never added changes nothing.
    ticker.removeClient (&stranger);
    EXPECT_TRUE (ticker.isRunning());
    EXPECT_EQ (ticker.getNumClients(), 1);

    ticker.removeClient (&a);
    EXPECT_FALSE (ticker.isRunning());

    // A second removal of the same client is harmless.
    ticker.removeClient (&a);
    EXPECT_FALSE (ticker.isRunning());

    ticker.addClient (&a);
    EXPECT_TRUE (ticker.isRunning());
    EXPECT_EQ (ticker.getIntervalMs(), 16);
}

TEST (UiTicker, aClientThatRemovesItselfIsNotCalledAgainAndTheLastOneStopsTheTimer)
{
    CountingClient a;
    auto& ticker = a.shared();
    a.onTick = [&] { ticker.removeClient (&a); };
    ticker.addClient (&a);

    ticker.tickClients();
    ticker.tickClients();

    EXPECT_EQ (a.ticks, 1);
    EXPECT_FALSE (ticker.isRunning());
}

TEST (UiTicker, aClientRemovedByAnotherDuringAPassIsSkippedInThatPass)
{
    CountingClient first, second, third;
    auto& ticker = first.shared();
    // First's tick removes second, which must then be skipped within this same pass.
    first.onTick = [&] { ticker.removeClient (&second); };

    for (auto* c : {&first, &second, &third})
        ticker.addClient (c);

    ticker.tickClients();

    EXPECT_EQ (first.ticks, 1);
    EXPECT_EQ (second.ticks, 0);
    EXPECT_EQ (third.ticks, 1);
}

TEST (UiTicker, aClientAddedDuringAPassIsFirstTickedInTheNextPass)
{
    CountingClient first, late;
    auto& ticker = first.shared();
    first.onTick = [&] { ticker.addClient (&late); };
    ticker.addClient (&first);

    ticker.tickClients();
    EXPECT_EQ (late.ticks, 0);

    ticker.tickClients();
    EXPECT_EQ (late.ticks, 1);
}

TEST (UiTicker, aClientDeletedDuringAPassIsNotTicked)
{
    CountingClient first;
    auto doomed = std::make_unique<CountingClient>();
    auto& ticker = first.shared();
    // Deleting doomed from inside first's tick takes it off the ticker, and it is never called.
    first.onTick = [&] { doomed.reset(); };
    ticker.addClient (&first);
    ticker.addClient (doomed.get());

    ticker.tickClients();

    EXPECT_EQ (doomed, nullptr);
    EXPECT_EQ (ticker.getNumClients(), 1);
}

TEST (UiTicker, aDestroyedClientLeavesTheTickerWhetherOrNotItWasRegistered)
{
    CountingClient keeper;
    auto& ticker = keeper.shared();

    {
        CountingClient registered, idle;
        ticker.addClient (&registered);
        EXPECT_TRUE (ticker.isRunning());
    }

    EXPECT_EQ (ticker.getNumClients(), 0);
    EXPECT_FALSE (ticker.isRunning());
}

TEST (UiTicker, isSharedWhileAnyHolderLivesAndGoneWithTheLast)
{
    using Shared = juce::SharedResourcePointer<TamUiTicker>;
    // No holder exists between tests, so no ticker object should exist yet.
    ASSERT_FALSE (Shared::getSharedObjectWithoutCreating().has_value());

    {
        const auto editorHandle = TamUiTicker::getInstance();
        CountingClient client;
        EXPECT_EQ (&client.shared(), &editorHandle.get());

        client.shared().addClient (&client);
        EXPECT_TRUE (client.shared().isRunning());
    }

    EXPECT_FALSE (Shared::getSharedObjectWithoutCreating().has_value());
}

TEST (UiTicker, itsTimerTicksTheClientsFromTheMessageLoop)
{
    // Runs the message loop step by step: stopping JUCE's dispatch loop would leave the message
    // manager refusing every message posted later in this process.
    CountingClient a;
    a.shared().addClient (&a);

    EXPECT_TRUE (RealWindow::pumpUntil ([&] { return a.ticks >= 3; }, 2000));
    EXPECT_GE (a.ticks, 3);
}
