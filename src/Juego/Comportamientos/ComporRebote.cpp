// Bouncing debris.
#include "Juego/Comportamientos/ComporRebote.h"

#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cstring>
#include <new>

namespace {

// Half of the 32-bit range that makes a full turn. The unsigned sum wraps, so 0xC0000000 plus this
// gives 0x40000000.
constexpr uint32_t kMediaVueltaRebote = 0x80000000u;
constexpr int32_t kListaTirado = 2;

} // namespace

ComporRebote::ComporRebote() = default;

ComporRebote::~ComporRebote() {
    Limpia();
    DestroyBase();
}

void ComporRebote::Limpia() {
    estado = kMoviendo;
    ticksTirado = 0;
    std::memset(animacion, 0, sizeof animacion);
    grafico.reset();
}

void ComporRebote::Libera() {
    Limpia();
    Compor::Libera();
}

void ComporRebote::Reinicia(const char* nombre) {
    // Libera wipes animacion, so the new name is copied after it, and nombre must not point at
    // this object's own buffer. Names over 39 characters are cut, which keeps the final zero.
    // SetBicho has to come later, as it builds the graphic from this name.
    Libera();
    bicho = nullptr;
    if (nombre) std::strncpy(animacion, nombre, sizeof animacion - 1);
    activo = 1;
}

void ComporRebote::SigueBicho() {
    grafico->SetPos(bicho->pos[0], bicho->pos[1], bicho->pos[2]);
    grafico->SetAngulo(bicho->angulo + kMediaVueltaRebote);
}

int ComporRebote::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    auto g = std::unique_ptr<ObjetoGrafico>(new (std::nothrow) ObjetoGrafico());
    // A graphic that can't be made is not an error: the method still returns 0 and the piece goes
    // on without one.
    if (g && g->Crea(dueno->escenario, animacion, ObjetoGrafico::SOMBRA_SEPARADA, nullptr, 0) == 0) {
        g->SetCilindro(kLadoCilindro, kLadoCilindro);
        grafico = std::move(g);
        SigueBicho();
    }
    return 0;
}

void ComporRebote::Update() {
    if (!activo || !bicho) return;
    if (estado == kMoviendo) {
        // An entity without a motor counts as stopped, so its piece is left lying at the first
        // update.
        if (bicho->motor && bicho->motor->GetEstado() == Motor::ESTADO_EN_CURSO) {
            if (grafico) {
                SigueBicho();
                grafico->SetPosSombra(bicho->pos[0], bicho->pos[1], bicho->pos[2]);
                grafico->Actualiza();
            }
        } else {
            if (grafico) grafico->SetFrame(kListaTirado);
            estado = kTirado;
        }
    } else {
        // The world's own clock decides, drawn or not: a piece without a graphic goes at once.
        ticksTirado = grafico && ticksTirado < kTicksTirado ? ticksTirado + 1 : kTicksTirado;
        // With a graphic, the count reaches 250 on the 250th update after the piece came to rest.
        // It then stays there, so the removal is asked for again on each further update of the
        // piece.
        if (ticksTirado == kTicksTirado && g_Mundo) g_Mundo->AddBichoABorrar(bicho);
    }
}

int ComporRebote::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    s->SerializaInt32(grabar, estado);
    s->Serializa(grabar, animacion, sizeof animacion);
    if (!grabar) {
        animacion[sizeof animacion - 1] = '\0';
        grafico.reset(new (std::nothrow) ObjetoGrafico());
    }
    bool ok = !s->HayError() && (estado == kMoviendo || estado == kTirado);
    // A save without a graphic writes an empty one in its place.
    ObjetoGrafico vacio;
    ObjetoGrafico* g = grafico ? grafico.get() : &vacio;
    ok = ok && g->SerializaCampos(grabar, s) == 0 && g->Serializa(grabar, s) == 0 && !s->HayError();
    if (ok) s->SerializaInt32(grabar, ticksTirado);
    // The count only runs while lying, so a moving piece with ticks other than 0 is refused.
    ok = ok && !s->HayError() && ticksTirado >= 0 && ticksTirado <= kTicksTirado &&
         (estado == kTirado || ticksTirado == 0);
    if (!ok) {
        Libera();
        return 1;
    }
    if (!grabar && !grafico->creado) grafico.reset();
    return 0;
}
