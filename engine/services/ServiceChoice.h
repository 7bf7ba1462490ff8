#pragma once
// Which implementation of an outside service a run uses: the local one (Local::Get()) until
// Use() names another one (not owned); a world reset goes back to the local one.
#include "engine/core/Statics.h"

namespace engine {

template <typename Service, typename Local>
class ServiceChoice {
  public:
    static Service& Current() {
        Service* service = Chosen();
        return service ? *service : Local::Get();
    }
    static void Use(Service* service) { Chosen() = service; }

  private:
    static Static<Service*>& Chosen() {
        static Static<Service*> chosen{nullptr};
        return chosen;
    }
};

}  // namespace engine
