#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/CallRecorder.h"

namespace Device
{
// The store's billing client, headless: no store is reached. Every operation is recorded and
// answers its listener at the start of the next frame with a settable response code (0
// success, 1 cancelled by the user; by default 3, billing unavailable) and settable content.
// A listener that is gone by then is not called (Disconnect it before it dies).
class BillingClient
{
public:
    static constexpr int32_t Ok = 0;
    static constexpr int32_t UserCanceled = 1;
    static constexpr int32_t BillingUnavailable = 3;

    struct ProductDetails
    {
        std::string productId;
        std::string type;
        std::string price;
        std::string currency;
        int64_t priceMicros = 0;
    };
    struct Purchase
    {
        std::string productId;
        std::string token;
        std::string orderId;
        int32_t state = 0;
    };

    class Listener
    {
    public:
        virtual void OnBillingSetupFinished(int32_t responseCode) = 0;
        virtual void OnBillingServiceDisconnected() = 0;
        virtual void OnConsumeResponse(int32_t responseCode, const std::string& purchaseToken) = 0;
        virtual void OnPurchasesUpdated(int32_t responseCode, const std::vector<Purchase>& purchases) = 0;
        virtual void OnQueryPurchasesResponse(int32_t responseCode,
                                              const std::vector<Purchase>& purchases) = 0;
        virtual void OnProductDetailsResponse(int32_t responseCode,
                                              const std::vector<ProductDetails>& details) = 0;

    protected:
        ~Listener() = default;
    };

    static void StartConnection(Listener* listener, const std::string& objectName);
    static void EndConnection();
    static bool IsReady();
    static void QueryProductDetails(const std::vector<std::string>& productIds, const std::string& type);
    static void LaunchBillingFlow(const std::string& productId, const std::string& obfuscatedAccountId,
                                  const std::string& developerPayload);
    static void QueryPurchases(const std::string& type);
    static void Consume(const std::string& purchaseToken);
    // Forgets the listener (no more answers reach it).
    static void Disconnect(Listener* listener);

    struct Answers
    {
        int32_t responseCode = BillingUnavailable;
        std::vector<ProductDetails> products;
        std::vector<Purchase> held;
        // What a launched purchase flow gives.
        int32_t purchaseResponseCode = BillingUnavailable;
    };
    static Answers& Set();

    static CallRecorder& Calls();
};
}  // namespace Device
