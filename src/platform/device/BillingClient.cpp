/*
 * Simulates a store connection whose results arrive later through a listener. An operation records
 * itself, works out its response code and content at once from the shared state, and queues a
 * callback holding copies of them. StartConnection has to come first: it sets the listener, and
 * without a connection the other operations answer BillingUnavailable. A generation counter ties
 * each queued callback to the listener registration it was made under.
 */
#include "platform/device/BillingClient.h"

#include <algorithm>
#include <memory>

#include "platform/core/StaticState.h"
#include "platform/device/HostMessages.h"

namespace Device
{
namespace
{
struct State
{
    BillingClient::Listener* listener = nullptr;
    bool connected = false;
    BillingClient::Answers answers;
    CallRecorder calls;
    // Bumped whenever the listener changes, so answers queued for an earlier one are dropped.
    std::shared_ptr<int> generation = std::make_shared<int>(0);
};

State state;

STATIC_STATE_RESET(BillingClient, [] { state = State{}; });

// Queues one delivery. The generation is read now and compared at delivery, while the listener
// pointer is read only at delivery, so a callback never holds a listener pointer of its own.
template <class F>
void Answer(F deliver)
{
    // Held weakly because a reset replaces the counter object: lock() then fails and the answer is
    // dropped, even though the new counter starts at 0 again and could equal the expected number.
    std::weak_ptr<int> generation = state.generation;
    const int expected = *state.generation;
    HostMessages::Post(
        [generation, expected, deliver]
        {
            auto current = generation.lock();
            if (!current || *current != expected || !state.listener)
                return;
            deliver(*state.listener);
        });
}

// Results follow the order of the settable products, not of the ids. An unknown id is left out,
// and repeating an id does not repeat its product.
std::vector<BillingClient::ProductDetails> Matching(const std::vector<std::string>& ids)
{
    std::vector<BillingClient::ProductDetails> result;
    for (const auto& product : state.answers.products)
    {
        if (std::find(ids.begin(), ids.end(), product.productId) != ids.end())
            result.push_back(product);
    }
    return result;
}
}  // namespace

void BillingClient::StartConnection(Listener* listener, const std::string& objectName)
{
    state.calls.Record("StartConnection", {objectName});
    state.listener = listener;
    // Must precede Answer, which captures the new number. From 0 this becomes 1 and the setup
    // answer expects 1; a second StartConnection before delivery makes it 2 and drops the first
    // answer, even for the same listener.
    ++*state.generation;
    const int32_t code = state.answers.responseCode;
    // Takes effect immediately, so IsReady can be true before OnBillingSetupFinished arrives.
    state.connected = code == Ok;
    Answer([code](Listener& target) { target.OnBillingSetupFinished(code); });
}

void BillingClient::EndConnection()
{
    state.calls.Record("EndConnection");
    // The listener and generation stay, so queued answers are still delivered and later operations
    // still answer, with BillingUnavailable.
    state.connected = false;
}

bool BillingClient::IsReady()
{
    return state.connected;
}

void BillingClient::QueryProductDetails(const std::vector<std::string>& productIds, const std::string& type)
{
    // The type goes first in the recorded arguments, followed by the ids; it plays no part in the
    // matching.
    std::vector<std::string> args{type};
    args.insert(args.end(), productIds.begin(), productIds.end());
    state.calls.Record("QueryProductDetails", std::move(args));
    const int32_t code = state.connected ? state.answers.responseCode : BillingUnavailable;
    auto details = code == Ok ? Matching(productIds) : std::vector<ProductDetails>{};
    Answer([code, details](Listener& target) { target.OnProductDetailsResponse(code, details); });
}

void BillingClient::LaunchBillingFlow(const std::string& productId, const std::string& obfuscatedAccountId,
                                      const std::string& developerPayload)
{
    state.calls.Record("LaunchBillingFlow", {productId, obfuscatedAccountId, developerPayload});
    const int32_t code = state.connected ? state.answers.purchaseResponseCode : BillingUnavailable;
    std::vector<Purchase> purchases;
    if (code == Ok)
    {
        Purchase purchase{productId, "token-" + std::to_string(state.answers.held.size() + 1),
                          "order-" + std::to_string(state.answers.held.size() + 1), 0};
        // Held from this moment, so a QueryPurchases issued before the listener hears of the
        // purchase already includes it.
        state.answers.held.push_back(purchase);
        purchases.push_back(purchase);
    }
    Answer([code, purchases](Listener& target) { target.OnPurchasesUpdated(code, purchases); });
}

void BillingClient::QueryPurchases(const std::string& type)
{
    state.calls.Record("QueryPurchases", {type});
    // The settable response code is not consulted here; being connected is enough for Ok.
    const int32_t code = state.connected ? Ok : BillingUnavailable;
    auto held = code == Ok ? state.answers.held : std::vector<Purchase>{};
    Answer([code, held](Listener& target) { target.OnQueryPurchasesResponse(code, held); });
}

void BillingClient::Consume(const std::string& purchaseToken)
{
    state.calls.Record("Consume", {purchaseToken});
    auto& held = state.answers.held;
    auto found = std::find_if(held.begin(), held.end(),
                              [&](const Purchase& purchase) { return purchase.token == purchaseToken; });
    // Decided before the erase, which invalidates the iterator. A token that is not held gives
    // BillingUnavailable even while connected.
    const int32_t code = state.connected && found != held.end() ? Ok : BillingUnavailable;
    if (found != held.end() && state.connected)
        held.erase(found);
    Answer([code, purchaseToken](Listener& target) { target.OnConsumeResponse(code, purchaseToken); });
}

void BillingClient::Disconnect(Listener* listener)
{
    // A listener that has already been replaced changes nothing here, so its late Disconnect
    // cannot cut off its successor.
    if (state.listener == listener)
    {
        state.listener = nullptr;
        ++*state.generation;
    }
}

BillingClient::Answers& BillingClient::Set()
{
    return state.answers;
}

CallRecorder& BillingClient::Calls()
{
    return state.calls;
}
}  // namespace Device
