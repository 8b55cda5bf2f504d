/*
 * Fills four start-up hooks with lambdas that capture nothing and pass the ui of the app they are
 * given to the loader.
 */
#include "app/skin_wiring.h"

#include "app/app.h"
#include "ui/skin_loader.h"

namespace kelvaro {

void WireSkin(App& app) {
  app.startup.ReadHouseFile = [](App& a) { ReadStartupHouseLabels(a.ui); };
  app.startup.ReadCoordinates = [](App& a) { ReadCoordinates(a.ui); };
  app.startup.LoadImageLists = [](App& a) { LoadImageLists(a.ui); };
  app.startup.LoadSkin = [](App& a) { SetUpPictureLists(a.ui); };
}

}  // namespace kelvaro
