// Alarm beacons: switching by the mission's alarm, the pulse and the saved block.
#include "Juego/Comportamientos/ComporLuzAlarma.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaletasEfectos.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// An image of up to ten palette rows gets eleven, row i darkened by i / 11.
void PreparaFilasPulso(GEBitmap* imagen) {
    GEPaleta* p = imagen ? imagen->paleta : nullptr;
    // A palette with more than ten rows counts as already prepared. Without this test each new
    // sprite would darken the shared image's rows again.
    if (!p || p->numFilas > ComporLuzAlarma::kNivelMaximo) return;
    // Row 0 keeps full brightness, row 5 about 0.55 of it and row 10 about 0.09, so even the last
    // row is not quite black.
    RampaPaleta(p, ComporLuzAlarma::kNivelMaximo + 1, FormatoRGB565,
                [](int32_t i, float f[3]) { f[0] = f[1] = f[2] = 1.0f - float(i) * 0.09090909f; });
}

} // namespace

ComporLuzAlarma::~ComporLuzAlarma() {
    QuitaSprite();
    DestroyBase();
}

// Looks the scene up by the scenario noted at creation, not by the owner's present one, so it
// still finds the object when the owner has moved or is gone. The fields are reset even when the
// scene no longer exists, and a second call does nothing.
void ComporLuzAlarma::QuitaSprite() {
    // The sprite is the object's part: it goes with it.
    if (objeto)
        if (GEEscena* e = GetEscenaEscenario(escenarioObjeto)) e->QuitaObjeto(objeto);
    objeto = nullptr;
    sprite = nullptr;
    escenarioObjeto = -1;
}

void ComporLuzAlarma::CreaSprite() {
    // An existing object is kept, so a repeated switch-on message cannot build a second one and
    // lose the first.
    if (objeto || !bicho) return;
    GEEscena* escena = GetEscenaEscenario(bicho->escenario);
    GELibreriaGrafica* lib = escena ? GetLibreriaEscena(kLibreria) : nullptr;
    GEBitmap* imagen = lib ? lib->GetBitmap(kImagen) : nullptr;
    if (!imagen) return;
    PreparaFilasPulso(imagen);
    GEObjeto3D* o = escena->CreaObjeto(0);
    if (!o) return;
    // The sprite is made only once the object has a slot for it. Until SetObjeto hands it over it
    // belongs to this function, so the failure path deletes it apart from the object; it may be
    // null there.
    auto* s = o->SetNumObjetos(1) ? nullptr : new (std::nothrow) GEObjetoEfecto();
    if (!s || s->Init()) {
        delete s;
        escena->QuitaObjeto(o);
        return;
    }
    s->imagen = imagen;
    s->nivel = nivel;
    o->SetObjeto(s, 0);
    o->posicion = o->posicionVolumen = Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    o->angulo = bicho->angulo;
    o->volumen.SetCilindro(kTamano, kTamano);
    objeto = o;
    sprite = s;
    escenarioObjeto = bicho->escenario;
}

// The on state is held twice, in encendida and in word 0 of the item data that the owner points
// to; setting both here keeps them equal.
void ComporLuzAlarma::SetEncendida(int32_t valor) {
    encendida = valor;
    datos.palabras[0] = valor;
}

void ComporLuzAlarma::PostInit() {
    if (!activo || !bicho) return;
    bicho->tipo = kTipoLuzAlarma;
    // The owner now points into this object, so Libera has to cut the link before the beacon goes
    // away.
    bicho->datosTipo = &datos;
}

void ComporLuzAlarma::PostCargaPartida() {
    PostInit();
    // The sprite is not part of the saved block; it is built anew from the on state.
    if (activo && encendida) CreaSprite();
}

void ComporLuzAlarma::Libera() {
    QuitaSprite();
    SetEncendida(0);
    contador = nivel = 0;
    // Cut only when it still points at this beacon's data, so item data set by something else
    // survives. It comes before the base release, while bicho is still at hand.
    if (bicho && bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
    Compor::Libera();
}

void ComporLuzAlarma::Update() {
    if (!activo || !encendida) return;
    // The counter runs from -10 to 10 and wraps, so the level falls from 10 to 0 and climbs back
    // to 10. The top level shows twice in a row and a full pulse takes 21 ticks.
    nivel = contador < 0 ? -contador : contador;
    if (++contador > kNivelMaximo) contador = -kNivelMaximo;
    if (sprite) sprite->nivel = nivel;
}

void ComporLuzAlarma::Mensaje(int32_t evento, intptr_t) {
    if (!activo) return;
    if (evento == MSG_ENCENDER) {
        SetEncendida(1);
        contador = -kNivelMaximo;
        CreaSprite();
        // Update is driven from the tick list, so the beacon joins it when lit and leaves it when
        // put out.
        if (g_Mundo && bicho) g_Mundo->AddBichoAListas(bicho, kListaTick);
    } else if (evento == MSG_APAGAR) {
        SetEncendida(0);
        nivel = 0;
        QuitaSprite();
        if (g_Mundo && bicho) g_Mundo->QuitaBichoDeListas(bicho, kListaTick);
    }
}

int ComporLuzAlarma::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            QuitaSprite();
            SetEncendida(0);
            contador = nivel = 0;
        }))
        return resultado;
    s->SerializaInt32(grabar, encendida);
    s->SerializaInt32(grabar, contador);
    // Only loaded values are checked. Marking the error makes the next test fail, so bad values
    // and a broken stream leave by the same release path.
    if (!s->HayError() && !grabar &&
        (encendida < 0 || encendida > 1 || contador < -kNivelMaximo || contador > kNivelMaximo))
        s->MarcaError("saved beacon state out of range");
    if (s->HayError()) {
        Libera();
        return 1;
    }
    if (!grabar) {
        // The stream filled encendida directly; this copies it to word 0 before the sprite is
        // rebuilt.
        SetEncendida(encendida);
        PostCargaPartida();
    }
    return 0;
}
