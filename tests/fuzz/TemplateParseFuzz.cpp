// Reads arbitrary input as an interface template; whatever reads is instantiated, cloned and
// destroyed again, so the field setters and reference resolution run on every accepted shape.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/StaticState.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/widgets/ComponentRegistry.h"
#include "platform/widgets/Templates.h"

namespace
{
// One field of every kind the readers know.
class FuzzProbe : public Engine::Behaviour
{
public:
    bool flag = false;
    int32_t count = 0;
    uint8_t small = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Engine::Vector2 v2;
    Engine::Vector3 v3;
    Engine::Vector4 v4;
    Engine::Color color;
    Engine::Rect rect;
    Engine::Quaternion rotation;
    Toolkit::AnimationCurve curve;
    Engine::Ref<FuzzProbe> peer;
    Engine::Ref<Engine::SceneObject> target;
    std::vector<int32_t> ints;
    std::vector<bool> flags;
    std::vector<Engine::Ref<FuzzProbe>> peers;

    static void DescribeFields(Toolkit::FieldList& f)
    {
        f.Add("flag", &FuzzProbe::flag);
        f.Add("count", &FuzzProbe::count);
        f.Add("small", &FuzzProbe::small);
        f.Add("speed", &FuzzProbe::speed);
        f.Add("precise", &FuzzProbe::precise);
        f.Add("label", &FuzzProbe::label);
        f.Add("v2", &FuzzProbe::v2);
        f.Add("v3", &FuzzProbe::v3);
        f.Add("v4", &FuzzProbe::v4);
        f.Add("color", &FuzzProbe::color);
        f.Add("rect", &FuzzProbe::rect);
        f.Add("rotation", &FuzzProbe::rotation);
        f.Add("curve", &FuzzProbe::curve);
        f.Add("peer", &FuzzProbe::peer);
        f.Add("target", &FuzzProbe::target);
        f.Add("ints", &FuzzProbe::ints);
        f.Add("flags", &FuzzProbe::flags);
        f.Add("peers", &FuzzProbe::peers);
    }

protected:
    void Awake() override { (void)curve.Evaluate(0.5f); }
};
TOOLKIT_COMPONENT(FuzzProbe);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (Engine::Log::SetConsoleLevel(Engine::ConsoleLevel::None), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto value = Toolkit::TemplateReader::Read(text, "fuzz", error);
    if (!value)
    {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    Engine::SceneObject* instance = Toolkit::Instantiate(*value, nullptr);
    if (instance)
    {
        Engine::SceneObject* copy = Toolkit::Instantiate(instance, instance);
        if (!copy)
            __builtin_trap();
        Engine::Object::DestroyImmediate(instance);
    }
    StaticState::ResetAll();
    return 0;
}
