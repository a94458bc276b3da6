// The saved form of a motor's special volumes.
#include "Juego/Motores/ZonaForma.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

// Saves and restores a special volume and the shape it owns: plain fields first, then the two
// polygon references, then the shape's class and its own block.
ZonaForma::ZonaForma() = default;

ZonaForma::~ZonaForma() { RegistroFormas::Destruye(forma); }

int ZonaForma::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaUint32(grabar, flags);
    s->Serializa(grabar, colocacion, sizeof colocacion);
    for (float& d : distancias) s->SerializaFloat(grabar, d);
    for (uint32_t& p : palabras) s->SerializaUint32(grabar, p);
    if (s->HayError()) return 1;
    for (PoligonoSuelo*& p : sectores)
        if (SerializaRefSector(grabar, p, s)) return 1;
    if (!grabar) {
        // The old shape goes before another is read, and the null pointer keeps a failed read from
        // leaving the destructor a shape already destroyed.
        RegistroFormas::Destruye(forma);
        forma = nullptr;
    }
    if (RegistroFormas::SerializaClase(grabar, forma, s)) return 1;
    return forma ? forma->Serializa(grabar, s) : 0;
}
