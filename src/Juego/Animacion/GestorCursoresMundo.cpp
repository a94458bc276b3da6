// The world cursor.
#include "Juego/Animacion/GestorCursoresMundo.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <cstdio>
#include <new>

namespace {

// Keeps one animated marker in a scenario's scene and changes its image as updates arrive. Load
// builds the library, the image table and the scene object; SetPosicion then moves that object,
// passing it to another scene when the scenario changes, while Update and SigueEnVuelta choose the
// image. The object's hidden flag is worked out again from the visible and placed flags whenever
// these run. Scenes are looked up by index at each use, so a bad index or an absent world gives
// null.
GEEscena* GetEscenaMundo(int32_t indice) {
    if (!g_Mundo || indice < 0 || indice >= g_Mundo->GetNumEscenarios()) return nullptr;
    Escenario* e = g_Mundo->GetEscenario(indice);
    return e ? e->escena.get() : nullptr;
}

} // namespace

GestorCursoresMundo::GestorCursoresMundo() = default;
GestorCursoresMundo::~GestorCursoresMundo() { Libera(); }

void GestorCursoresMundo::QuitaObjeto() {
    if (objeto)
        if (GEEscena* e = GetEscenaMundo(escenario)) e->QuitaObjeto(objeto);
    // The scene object owns the drawable, so both pointers are just dropped here; deleting the
    // drawable as well would free it twice.
    objeto = nullptr;
    dibujable = nullptr;
}

void GestorCursoresMundo::Libera() {
    if (!cargado) return;
    QuitaObjeto();
    libreria.reset();
    cargado = 0;
}

int GestorCursoresMundo::Load() {
    if (cargado) Libera();
    QuitaObjeto();
    libreria.reset();
    for (GEBitmap*& b : imagenes) b = nullptr;
    posicion[0] = posicion[1] = posicion[2] = 0.0f;
    escenario = frame = ticks = 0;
    visible = colocado = 0;
    libreria.reset(new (std::nothrow) GELibreriaGrafica);
    if (!libreria || libreria->Carga("DATA\\INTERFAZ\\CURMUNDO.GRL") != 0) {
        libreria.reset();
        return 1;
    }
    if (GEEscena* e = GetEscenaMundo(0)) {
        objeto = e->CreaObjeto(1);
        auto* d = objeto ? new (std::nothrow) GEObjetoEfecto : nullptr;
        // Until SetObjeto hands it over, d still belongs to this method, which is why the failure
        // branch deletes it itself.
        if (d && objeto->SetNumObjetos(1) == 0) {
            objeto->volumen.SetCilindro(20.0f, 0.0f);
            d->Init();
            for (int32_t i = 0; i < kNumImagenes; ++i) {
                char nombre[16];
                std::snprintf(nombre, sizeof nombre, "CurMundo%02d", int(i));
                imagenes[i] = libreria->GetBitmap(nombre);
            }
            d->imagen = imagenes[0];
            objeto->SetObjeto(d, 0);
            dibujable = d;
            visible = 1;
            Oculta(false);
        } else {
            delete d;
            if (objeto) e->QuitaObjeto(objeto);
            objeto = nullptr;
        }
    }
    // Set even when scenario 0 has no scene: the library is loaded then, and Libera must release
    // it.
    cargado = 1;
    return 0;
}

GEBitmap* GestorCursoresMundo::GetImagenMostrada() const { return dibujable ? dibujable->imagen : nullptr; }

void GestorCursoresMundo::SetPosicion(int32_t nuevo, float x, float y, float z) {
    posicion[0] = x;
    posicion[1] = y;
    posicion[2] = z;
    colocado = 1;
    if (!objeto) return;
    if (nuevo != escenario) {
        GEEscena* actual = GetEscenaMundo(escenario);
        GEEscena* destino = GetEscenaMundo(nuevo);
        // The index changes only once the move succeeds, because QuitaObjeto uses it to find the
        // scene that holds the object.
        if (actual && destino && actual->PasaObjetoAEscena(destino, objeto) == 0) escenario = nuevo;
    }
    objeto->posicion = objeto->posicionVolumen = Vec3{x, y, z};
}

void GestorCursoresMundo::Update(bool lupa) {
    if (++ticks >= 2) {
        frame = frame + 1 < kNumImagenes ? frame + 1 : 0;
        if (dibujable) dibujable->imagen = imagenes[frame];
        ticks = 0;
    }
    Oculta(lupa);
}

void GestorCursoresMundo::SigueEnVuelta(int32_t vueltas, bool lupa) {
    const int64_t v = vueltas < 0 ? 0 : vueltas;
    // Gives the state Update reaches by counting: 31 updates leave ticks at 1 and frame at 15 % 15
    // = 0.
    ticks = int32_t(v % 2);
    frame = int32_t(v / 2 % kNumImagenes);
    if (dibujable) dibujable->imagen = imagenes[frame];
    Oculta(lupa);
}

void GestorCursoresMundo::Oculta(bool lupa) {
    if (!objeto) return;
    if (visible && colocado && !lupa)
        objeto->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
    else
        objeto->flags |= GEObjeto3D::FLAG_OCULTO;
}

void GestorCursoresMundo::SetVisible(uint8_t v) {
    visible = v;
    if (!objeto) return;
    if (v && colocado)
        objeto->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
    else
        objeto->flags |= GEObjeto3D::FLAG_OCULTO;
}
