// The selection area base: release, reset and saved form; the wall, whose volume is a "Pared".
#include "Juego/Volumenes/Area.h"

#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

Area::~Area() {
    if (propio) RegistroVolumenes::Destruye(volumen);
    volumen = nullptr;
    propio = 0;
}

void Area::Limpia() {
    if (propio) RegistroVolumenes::Destruye(volumen);
    volumen = nullptr;
    propio = 0;
    std::memset(nombre, 0, sizeof nombre);
    flags = 0;
    palabras[0] = palabras[1] = palabras[2] = 0;
    tipo = 0;
}

int Area::Reset(const char* identificador) {
    Limpia();
    habilitada = 1;
    if (identificador) std::strncpy(nombre, identificador, sizeof nombre - 1);
    return 0;
}

bool Area::SerializaVolumen(int grabar, StreamGrabacion* s) {
    if (!s) return false;
    uint8_t tieneVolumen = grabar && propio && volumen ? 1 : 0;
    s->SerializaUint8(grabar, tieneVolumen);
    if (s->HayError()) return false;
    if (!tieneVolumen) return true;
    auto falla = [&] {
        if (!grabar) {
            RegistroVolumenes::Destruye(volumen);
            volumen = nullptr;
            propio = 0;
        }
        return false;
    };
    if (RegistroVolumenes::SerializaClase(grabar, volumen, s) || !volumen) return falla();
    if (!grabar) propio = 1;
    if (volumen->Serializa(grabar, s)) return falla();
    s->SerializaUint32(grabar, flags);
    for (int32_t& p : palabras) s->SerializaInt32(grabar, p);
    s->SerializaInt32(grabar, tipo);
    if (SerializaNombreFijo(grabar, nombre, s) || s->HayError()) return falla();
    return true;
}

int Area::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Limpia();
        habilitada = 1;
    }
    if (!SerializaVolumen(grabar, s)) return 1;
    s->SerializaUint8(grabar, habilitada);
    return s->HayError() ? 1 : 0;
}

int Muro::Load(const NodoMsb* nodo) {
    if (propio) RegistroVolumenes::Destruye(volumen);
    volumen = RegistroVolumenes::Create("Pared");
    propio = volumen ? 1 : 0;
    if (volumen && volumen->Load(nodo) == 0) return 0;
    RegistroVolumenes::Destruye(volumen);
    volumen = nullptr;
    propio = 0;
    return 1;
}
