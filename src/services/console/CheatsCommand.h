#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ui/shared/CheatsCommandBase.h"

// A console command whose action takes one to six typed parameters: the line is cut into the
// command word and the parameters (the last one keeping the rest of the line), each converted
// to its type (a missing one to its default), and the action called with them.
template <class... T>
class CheatsCommand : public CheatsCommandBase
{
    static_assert(sizeof...(T) >= 1 && sizeof...(T) <= 6, "a typed command takes one to six parameters");

public:
    using ActionType = std::function<void(T...)>;

    CheatsCommand(std::string command, ActionType action, std::string description, bool doLowerCase)
        : CheatsCommandBase(std::move(command), std::move(description), doLowerCase),
          Action(std::move(action))
    {
    }

    ActionType Action;

    std::vector<std::string> GetParametersType() const override { return {ShortTypeName<T>()...}; }

    void Exec(const std::string& input) override
    {
        if (Action)
        {
            const auto parts = GetParameters(input, static_cast<int32_t>(sizeof...(T)) + 1);
            Call(parts, std::index_sequence_for<T...>{});
        }
        CheatsCommandBase::Exec(input);
    }

private:
    template <size_t... I>
    void Call(const std::vector<std::string>& parts, std::index_sequence<I...>)
    {
        // A braced list converts the parameters in order, the first one first.
        std::tuple<T...> values{GetParam<T>(parts, static_cast<int32_t>(I) + 1)...};
        std::apply(Action, std::move(values));
    }
};
