#pragma once

namespace Quorvel::Norveks::Server::API
{
// Amounts of the alliance city's resource conversion, computed as the server does.
// timeMax and timeMin must differ: the time factor divides by their difference.
class AllianceCityConvertor
{
public:
    // Source resources needed for the wanted result, rounded up.
    static double ConvertCounting(double resultResourceQuantity, double convertTime, double timeMax,
                                  double timeMin, double conversionRate, double conversionFactorMax,
                                  double conversionFactorMin, double countNormalize,
                                  double bonusResourcePrice, double rateBonus);

    // Result obtained from the given source, rounded down.
    static double ConvertResultCounting(double sourceQuantity, double convertTime, double timeMax,
                                        double timeMin, double conversionRate, double conversionFactorMax,
                                        double conversionFactorMin, double countNormalize,
                                        double bonusResourcePrice, double rateBonus);
};
}  // namespace Quorvel::Norveks::Server::API
