// The pending grenades.
#include "Juego/ObjetosMundo/ListaGranadas.h"

#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/StreamGrabacion.h"

namespace {
// Position 12, polygon reference 8, countdown and value 8, thrower name at least 4.
constexpr int32_t kBytesGranadaMinimo = 32;
// Upper limit handed to SerializaCuenta; a count it refuses makes Serializa fail.
constexpr int32_t kMaxGranadas = 100000;
} // namespace

// The sound and the noise are made even without a world; only the explosion and its effect need
// g_Mundo.
bool ExplotaGranada(const RegistroGranada& g) {
    if (!g.poligono) return false;
    if (g_Mundo) {
        g_Mundo->AddExplosion(g.pos, g.poligono, 4, g.fuente);
        g_Mundo->AddEfectoExplosion(g.pos, g.poligono, 3);
    }
    const Sector* s = g.poligono->GetSector();
    PlaySonidoEnPos(CodigoInteraccion("EXB1"), Vec3{g.pos[0], g.pos[1], g.pos[2]}, s ? s->GetIndice() : -1, "GRANADA",
                    0.75f);
    AddRuido(CodigoInteraccion("EXPL"), g.pos, g.poligono, g.fuente);
    return true;
}

int ListaGranadas::Init() {
    // An active list keeps its pending grenades; only an inactive one is cleared here.
    if (activo) return 1;
    granadas.clear();
    activo = 1;
    return 0;
}

int ListaGranadas::Vacia() {
    granadas.clear();
    activo = 0;
    return 0;
}

bool ListaGranadas::Add(const float pos[3], PoligonoSuelo* poligono, int32_t cuenta, float valor, Bicho* fuente) {
    // An explosion set off by Actualiza could lead back here, and growing the vector then would
    // invalidate the reference the walk is holding.
    if (recorriendo) return false;
    RegistroGranada g;
    for (int i = 0; i < 3; i++) g.pos[i] = pos[i];
    g.poligono = poligono;
    g.cuenta = cuenta;
    g.valor = valor;
    g.fuente = fuente;
    granadas.push_back(g);
    return true;
}

void ListaGranadas::Actualiza() {
    if (!activo) return;
    recorriendo = 1;
    // Compacts in place: survivors are copied down to index quedan and the tail is cut off
    // afterwards, so their order is kept. With counts 2, 1 and 5 the second explodes, and 1 and 4
    // remain.
    size_t quedan = 0;
    for (size_t i = 0; i < granadas.size(); i++) {
        RegistroGranada& g = granadas[i];
        if (g.cuenta > 0) g.cuenta--;
        // A count of 1 explodes on this tick, and so does one added with 0. A negative count is
        // neither lowered nor equal to 0, so its record stays. A record at 0 leaves the list even
        // when ExplotaGranada returns false.
        if (g.cuenta == 0)
            ExplotaGranada(g);
        else
            granadas[quedan++] = g;
    }
    granadas.resize(quedan);
    recorriendo = 0;
}

int ListaGranadas::SerializaGranada(RegistroGranada& g, int grabar, StreamGrabacion* s) {
    PosMundo p;
    p.x = g.pos[0], p.y = g.pos[1], p.z = g.pos[2], p.poligono = g.poligono;
    if (SerializaPosMundo(grabar, p, s)) return 1;
    g.pos[0] = p.x, g.pos[1] = p.y, g.pos[2] = p.z, g.poligono = p.poligono;
    s->SerializaInt32(grabar, g.cuenta);
    s->SerializaFloat(grabar, g.valor);
    if (s->HayError() || SerializaRefBicho(grabar, g.fuente, s)) return 1;
    return 0;
}

int ListaGranadas::Serializa(int grabar, StreamGrabacion* s) {
    // Works on a copy because Vacia clears activo before a load, while the byte read must still
    // decide whether records follow.
    uint8_t a = activo;
    s->SerializaUint8(grabar, a);
    if (s->HayError()) return 1;
    if (!grabar) Vacia();
    if (!a) return 0;
    s->SerializaUint8(grabar, a);
    int32_t n = int32_t(granadas.size());
    if (s->HayError() || !SerializaCuenta(grabar, s, n, kBytesGranadaMinimo, kMaxGranadas)) {
        if (!s->HayError()) s->MarcaError("saved grenade count out of range");
        if (!grabar) Vacia();
        return 1;
    }
    if (grabar) {
        for (RegistroGranada& g : granadas)
            if (SerializaGranada(g, grabar, s)) return 1;
        return 0;
    }
    for (int32_t i = 0; i < n; i++) {
        RegistroGranada g;
        if (SerializaGranada(g, grabar, s)) {
            Vacia();
            return 1;
        }
        granadas.push_back(g);
    }
    activo = 1;
    return 0;
}
