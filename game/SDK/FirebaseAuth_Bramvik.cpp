/*
 * Runs a delayed anonymous sign-in as a coroutine and logs how it ends. Awake makes the object
 * persistent, Start launches the routine, and the service reports back through a static callback
 * that needs no instance.
 */
#include "game/SDK/FirebaseAuth_Bramvik.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using engine::AuthService;
using engine::Log;

namespace com::bramvik::game {
namespace {

constexpr const char* kSignInOperation = "SignInAnonymously";

}  // namespace

void FirebaseAuth_Bramvik::Awake() {
    engine::World::Get().DontDestroyOnLoad(gameObject());
}

void FirebaseAuth_Bramvik::Start() {
    StartCoroutine(SignIn());
}

engine::Routine FirebaseAuth_Bramvik::SignIn() {
    Log::Info("Firebase auth before started");
    // Suspends only this routine; the game keeps running during the wait.
    co_await engine::WaitForSeconds(signInDelaySeconds);
    Log::Info("Firebase auth after started");
    AuthService& auth = AuthService::DefaultInstance();
    Log::Info("Firebase auth started");
    auth.SignInAnonymouslyAsync(&FirebaseAuth_Bramvik::OnSignInComplete);
    // Said before the sign-in has ended: the outcome follows on a later frame.
    Log::Info("Firebase auth finished");
}

void FirebaseAuth_Bramvik::OnSignInComplete(const AuthService::SignInResult& task) {
    // Cancellation and failure are ruled out first, so the user's fields are read only after a
    // sign-in that succeeded.
    if (task.isCanceled) {
        Log::Error("{} was canceled.", kSignInOperation);
        return;
    }
    if (task.isFaulted) {
        Log::Error("{} encountered an error: {}", kSignInOperation, task.exception);
        return;
    }
    Log::Info("User signed in successfully: {} ({})", task.user.displayName, task.user.userId);
}

}  // namespace com::bramvik::game
