/*
 * Binds the authored settings of two effect components to string names, and exposes each one's
 * Play by name, so that data can fill in the fields and a hook can start the effect.
 */
#include "engine/render/RegisterEffects.h"

#include "engine/data/MethodRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpritePop.h"

namespace engine {

void RegisterEffects() {
    TypeRegistry::RegisterComponent<ParticleBurst>("ParticleBurst")
        .Field("count", &ParticleBurst::count)
        .Field("lifetime", &ParticleBurst::lifetime)
        .Field("speed", &ParticleBurst::speed)
        .Field("spread", &ParticleBurst::spread)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("colors", &ParticleBurst::colors)
        .Field("sprite", &ParticleBurst::sprite)
        .Field("size", &ParticleBurst::size);
    // The live particle list is not registered: it is run state that Play fills and Update
    // empties.
    MethodRegistry::Add<ParticleBurst>("ParticleBurst", "Play", &ParticleBurst::Play);

    TypeRegistry::RegisterComponent<SpritePop>("SpritePop")
        .Field("sprite", &SpritePop::sprite)
        .Field("duration", &SpritePop::duration)
        .Field("startScale", &SpritePop::startScale)
        .Field("peakScale", &SpritePop::peakScale)
        .Field("color", &SpritePop::color);
    // visible_ and elapsed_ stay out of the fields above because Play sets both afresh.
    MethodRegistry::Add<SpritePop>("SpritePop", "Play", &SpritePop::Play);
}

}  // namespace engine
