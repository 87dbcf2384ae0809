#pragma once

// The page's one director's cut, made by zavro_direct; null before it.

#include <memory>

#include "web/DirectorHost.h"

namespace zavro {

std::unique_ptr<DirectorHost>& TheDirector();

}  // namespace zavro
