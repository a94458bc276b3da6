// The selection area base: hit test, ground point, ownership of its volume and saved form; the
// wall, whose volume is a "Pared".
#include "Juego/Volumenes/Area.h"

#include "Juego/Geometria/PoligonoLocal.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Esfera.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

// Answers hit tests and screen queries for a selection area through its volume, and manages that
// volume's lifetime. The propio flag decides who deletes: Reset sets it before a volume exists,
// LiberaVolumen and Destruye delete only when it is set, and BorraVolumen ignores it. Loading a
// saved area or a Muro fills in the volume afterwards and undoes the ownership on failure. The hit
// test compares squared distances in 64 bits, so large screen offsets do not overflow a 32-bit
// product.
bool Area::IsPuntoDentro(const GEProyeccion& p, const Vec2& punto) {
    if (!volumen) return false;
    const Point q{RedondeaAbajo(punto.x), RedondeaAbajo(punto.y)};
    Point s;
    volumen->GetPuntoPantalla(s, p);
    const int64_t r = volumen->radio, dx = int64_t(q.x) - s.x, dy = int64_t(q.y) - s.y;
    if (r * r < dx * dx + dy * dy) return false;
    if (!volumen->TestPuntoContorno(p, q, s)) return false;
    return !volumen->IsOcultoEnVista(p);
}

bool Area::GetPuntoSuelo(const GEProyeccion&, const Vec2&, float suelo[3], PoligonoSuelo** poligono) {
    if (!volumen) return false;
    for (int i = 0; i < 3; i++) suelo[i] = volumen->pos[i];
    if (poligono) *poligono = nullptr;
    return true;
}

int Area::Reset(int32_t escenarioArea) {
    if (propio) RegistroVolumenes::Destruye(volumen);
    volumen = nullptr;
    escenario = escenarioArea;
    propio = 1;
    return 0;
}

// A volume that is not owned stays attached here, whereas Destruye forgets it too.
uint8_t Area::LiberaVolumen() {
    const uint8_t antes = propio;
    if (propio) {
        RegistroVolumenes::Destruye(volumen);
        volumen = nullptr;
        propio = 0;
    }
    return antes;
}

void Area::Limpia() {
    volumen = nullptr;
    escenario = 0;
}

void Area::BorraVolumen() {
    RegistroVolumenes::Destruye(volumen);
    volumen = nullptr;
}

void Area::Destruye() {
    if (propio) RegistroVolumenes::Destruye(volumen);
    volumen = nullptr;
    propio = 0;
}

void Area::DibujaContorno(const GEProyeccion& p, PoligonoLocal& contorno) {
    if (volumen) volumen->GetContornoPantalla(p, contorno);
}

void Area::GetPuntoPantalla(const GEProyeccion& p, int32_t& radio, Point& punto) {
    // Without a volume both outputs keep whatever the caller put in them.
    if (volumen) volumen->GetPuntoPantallaEntero(p, radio, punto);
}

int Area::SerializaBase(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    s->SerializaUint8(grabar, propio);
    if (s->HayError()) {
        propio = 0;
        return 1;
    }
    if (!grabar) propio = propio ? 1 : 0;
    if (!propio) return 0;
    // On a failed load, clearing the flag after the deletion leaves the destructor nothing to
    // delete.
    auto falla = [&](int codigo) {
        if (!grabar) {
            BorraVolumen();
            propio = 0;
        }
        return codigo;
    };
    // An empty class name stands for no volume.
    if (RegistroVolumenes::SerializaClase(grabar, volumen, s)) return falla(1);
    // When loading, Limpia has already nulled the pointer, so a volume found here came from
    // SerializaClase and still has to read its own record.
    if (volumen) {
        const int r = volumen->Serializa(grabar, s);
        if (r) return falla(r);
    }
    uint32_t copia = flags;
    s->SerializaUint32(grabar, flags);
    s->SerializaUint32(grabar, copia);
    // The flags are stored twice, and on loading the second word wins.
    if (!grabar) flags = copia;
    s->SerializaInt32(grabar, segunda);
    s->SerializaInt32(grabar, escenario);
    s->SerializaInt32(grabar, tipo);
    if (SerializaNombreFijo(grabar, nombre, s) || s->HayError()) return falla(1);
    return 0;
}

int Area::Serializa(int grabar, StreamGrabacion* s) { return SerializaBase(grabar, s); }

int Muro::Load(const NodoMsb* nodo) {
    if (propio) LiberaVolumen();
    // Keeps the scenario and sets the owned flag before creating the volume; without that flag,
    // LiberaVolumen below would not delete a wall whose load failed.
    Reset(escenario);
    volumen = RegistroVolumenes::Create("Pared");
    if (volumen && volumen->Load(nodo) == 0) return 0;
    LiberaVolumen();
    return 1;
}
