/*
 * Describes the shared test types to the engine's registries under the names that scene and asset
 * files use, so that loading can fill their fields from text and hooks can call their methods. It
 * must run before the first load that uses these types.
 */
#include "tests/engine/data/DataTestTypes.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"

namespace datatest {

void RegisterDataTestTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterEnum<Mode>("Mode", {{"Slow", Mode::Slow}, {"Fast", Mode::Fast}});
    TypeRegistry::RegisterRecord<Amount>("Amount")
        .Field("amount", &Amount::amount)
        .Field("target", &Amount::target);
    TypeRegistry::RegisterAsset<ProbeSettings>("ProbeSettings")
        .Field("level", &ProbeSettings::level)
        .Field("name", &ProbeSettings::name);
    TypeRegistry::RegisterAsset<OtherSettings>("OtherSettings");
    // Holder's bumps and added are left out on purpose: they only count hook calls, so they are
    // neither read from a scene nor saved.
    TypeRegistry::RegisterComponent<Holder>("Holder")
        .Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("flag", &Holder::flag)
        .Field("label", &Holder::label)
        .Field("offset", &Holder::offset)
        .Field("tint", &Holder::tint)
        .Field("mask", &Holder::mask)
        .Field("mode", &Holder::mode)
        .Field("ease", &Holder::ease)
        .Field("target", &Holder::target)
        .Field("peer", &Holder::peer)
        .Field("points", &Holder::points)
        .Field("settings", &Holder::settings)
        .Field("record", &Holder::record)
        .Field("records", &Holder::records)
        .Field("onFire", &Holder::onFire);
    TypeRegistry::RegisterComponent<Recorder>("Recorder").Field("label", &Recorder::label);
    engine::MethodRegistry::Add<Holder>("Holder", "Bump", &Holder::Bump);
    // The extra int names the parameter type, so a hook can pass Add its argument.
    engine::MethodRegistry::Add<Holder, int>("Holder", "Add", &Holder::Add);
}

}  // namespace datatest
