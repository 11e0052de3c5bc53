#include "net/AllianceCityConvertor.h"

#include <cmath>

namespace Quorvel::Norveks::Server::API
{
namespace
{
// The operations keep the server's order: the roundings must land on the same side.
double Rate(double convertTime, double timeMax, double timeMin, double conversionRate,
            double conversionFactorMax, double conversionFactorMin, double countNormalize, double rateBonus)
{
    const double factor =
        (1.0 - (timeMax - convertTime) / (timeMax - timeMin)) * (conversionFactorMax - conversionFactorMin) +
        conversionFactorMin;
    return (rateBonus * -0.01 + 1.0) * conversionRate * countNormalize / factor;
}
}  // namespace

double AllianceCityConvertor::ConvertCounting(double resultResourceQuantity, double convertTime,
                                              double timeMax, double timeMin, double conversionRate,
                                              double conversionFactorMax, double conversionFactorMin,
                                              double countNormalize, double bonusResourcePrice,
                                              double rateBonus)
{
    const double rate = Rate(convertTime, timeMax, timeMin, conversionRate, conversionFactorMax,
                             conversionFactorMin, countNormalize, rateBonus);
    return std::ceil((1.0 - bonusResourcePrice) * (rate * resultResourceQuantity));
}

double AllianceCityConvertor::ConvertResultCounting(double sourceQuantity, double convertTime, double timeMax,
                                                    double timeMin, double conversionRate,
                                                    double conversionFactorMax, double conversionFactorMin,
                                                    double countNormalize, double bonusResourcePrice,
                                                    double rateBonus)
{
    const double rate = Rate(convertTime, timeMax, timeMin, conversionRate, conversionFactorMax,
                             conversionFactorMin, countNormalize, rateBonus);
    return std::floor(sourceQuantity / ((1.0 - bonusResourcePrice) * rate));
}
}  // namespace Quorvel::Norveks::Server::API
