// Stand-in for the area base.
#include "Juego/Volumenes/Area.h"

#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Esfera.h"

Area::~Area() {
    if (propio) RegistroVolumenes::Destruye(volumen);
    volumen = nullptr;
    propio = 0;
}
