// Flat-colour span renderers: plain, over the 16-bit and 32-bit depth buffers, gated by a mask.
#include "LibreriaGrafica/GESpansComun.h"

using namespace spans;

namespace {

using MascaraCero = PuertaMascara<0, true>;
using MascaraMarcada = PuertaMascara<0, false>;

// Operation 1 draws nothing: one renderer for every mode.
constexpr FuncionRenderSpan kZ32Borra = &Span<FuentePlana, PuertaZ32<1>, false, EfectoCopia>;

} // namespace

constinit const std::array<FuncionRenderSpan, 20> TablaSpanPlano =
    Junta(Fila<FuentePlana, PuertaNinguna, true>(), Fila<FuentePlana, PuertaZ16<false>, true>(),
          Fila<FuentePlana, PuertaNinguna, true>(), Fila<FuentePlana, PuertaZ16<true>, true>());

constinit const std::array<FuncionRenderSpan, 10> TablaSpanMascara =
    Junta(Fila<FuentePlana, MascaraCero, false>(), Fila<FuentePlana, MascaraMarcada, false>());

constinit const std::array<FuncionRenderSpan, 20> TablaSpanZ32Plano =
    Junta(Fila<FuentePlana, PuertaZ32<0>, false>(), FilaSpan{kZ32Borra, kZ32Borra, kZ32Borra, kZ32Borra, kZ32Borra},
          Fila<FuentePlana, PuertaZ32<2>, false>(), Fila<FuentePlana, PuertaZ32<3>, false>());
