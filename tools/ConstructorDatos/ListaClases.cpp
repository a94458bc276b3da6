// "kstv2datos clases FILE": every class the seventeen class registries hold, one "REGISTRY NAME"
// line each, for the census that compares them with the classes the documented runs make.
#include "ConstructorDatos/Ordenes.h"
#include "Juego/Registros/RegistrosClases.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

template <class Base> void AnadeRegistro(const char* registro, std::string& texto) {
    for (uint32_t i = 0; i < RegistroClases<Base>::GetNumClases(); i++) {
        const char* nombre = RegistroClases<Base>::GetNombre(i);
        if (nombre) texto += std::string(registro) + " " + nombre + "\n";
    }
}

int OrdenClases(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos clases FILE\n");
        return 2;
    }
    std::string texto;
    AnadeRegistro<Operacion>("Oper", texto);
    AnadeRegistro<Condicion>("Cond", texto);
    AnadeRegistro<Esfera>("Volumenes", texto);
    AnadeRegistro<VolColision>("Formas", texto);
    AnadeRegistro<Vista>("VistaTriangular", texto);
    AnadeRegistro<Olfato>("Olfato", texto);
    AnadeRegistro<Oido>("Oido", texto);
    AnadeRegistro<Motor>("Motores", texto);
    AnadeRegistro<FiltroModelo3d>("Modelos3d", texto);
    AnadeRegistro<Ente>("Entes", texto);
    AnadeRegistro<Compor>("Compor", texto);
    AnadeRegistro<Area>("Areas", texto);
    AnadeRegistro<Animador>("Animadores", texto);
    AnadeRegistro<Accion>("Acciones", texto);
    AnadeRegistro<AccionScript>("AS", texto);
    AnadeRegistro<AccionUsuario>("AU", texto);
    AnadeRegistro<AnimadorEscenario>("Chuminadas", texto);
    return EscribeFicheroDatos(argv[0], texto) ? 0 : 1;
}

const bool g_orden =
    RegistraOrdenDatos({"clases", "FILE: lists every registered class as \"REGISTRY NAME\" lines", OrdenClases});

} // namespace
