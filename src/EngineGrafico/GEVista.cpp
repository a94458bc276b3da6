// The view stand-in: its slot, flags and the calls into its tile cache.
#include "EngineGrafico/GEVista.h"

#include "EngineGrafico/GECacheTiles.h"
#include "EngineGrafico/GEEscena.h"

#include <new>

GEVista::GEVista() = default;
GEVista::~GEVista() { Libera(); }

int GEVista::Init(GEEscena* e) {
    Libera();
    escena = e;
    flags = 0;
    hueco = -1;
    conCache = e && e->cargador && e->cargador->IsListo() ? 1 : 0;
    return 0;
}

void GEVista::Libera() {
    cache.reset();
    escena = nullptr;
    puntoVista = nullptr;
    camara = nullptr;
}

void GEVista::SetPuntoVista(GEPuntoVista* pv) {
    puntoVista = pv;
    camara = nullptr;
    if (!conCache || cache || !escena) return;
    cache.reset(new (std::nothrow) GECacheTiles());
    if (!cache || !cache->Init(escena->cargador, 1, 1, 1)) {
        cache.reset();
        conCache = 0;
    }
}

void GEVista::Update(int slot) {
    hueco = slot;
    if (!cache || !cache->valido || !escena) return;
    cache->Redimensiona(ancho > 0 ? ancho : 1, alto > 0 ? alto : 1, 0);
    if (!puntoVista) return;
    escena->cargador->AddClave(cache.get());
    cache->SetFuente(escena->id, escena->GetIndicePuntoVista(puntoVista), escala, false);
    cache->Update(origen[0], origen[1], true);
}

void GEVista::SetRegionCamara(int pv, int entrada, int columna, int fila) {
    regionesPedidas++;
    if (cache) cache->InvalidaTile(pv, entrada, columna, fila);
}

bool GEVista::IsPreparada() const {
    if (!escena) return false;
    if (!conCache) return true;
    return cache && cache->IsPreparada();
}
