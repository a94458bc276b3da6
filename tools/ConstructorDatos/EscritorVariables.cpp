// The typed-variable writer and the demo's variables.
#include "ConstructorDatos/EscritorVariables.h"

#include "ConstructorDatos/Ordenes.h"

#include <cstdio>

namespace {

// Writes the demo's typed variables as one text file. Four small makers fill the name, the type
// tag and the fields belonging to that type; VariablesDemo lists the entries with them, and
// EscribeVariablesDemo turns the list into text and saves it. The command and the demo step both
// end in that last function.
VariableTipada Int(const char* nombre, int32_t v, int32_t min, int32_t max) {
    VariableTipada t;
    t.nombre = nombre;
    t.tipo = VAR_INT;
    t.valorInt = v;
    t.minInt = min;
    t.maxInt = max;
    return t;
}

// The value comes before its limits, as in Int; swapping them would still compile.
VariableTipada Float(const char* nombre, float v, float min, float max) {
    VariableTipada t;
    t.nombre = nombre;
    t.tipo = VAR_FLOAT;
    t.valorFloat = v;
    t.minFloat = min;
    t.maxFloat = max;
    return t;
}

// Sets no limits, and neither does Cadena.
VariableTipada Bool(const char* nombre, bool v) {
    VariableTipada t;
    t.nombre = nombre;
    t.tipo = VAR_BOOL;
    t.valorBool = v;
    return t;
}

VariableTipada Cadena(const char* nombre, const char* texto) {
    VariableTipada t;
    t.nombre = nombre;
    t.tipo = VAR_CADENA;
    t.cadena = texto;
    return t;
}

// Returns 2 for a wrong argument count, otherwise the writer's own 0 or 1.
int OrdenVariables(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos variables DIR\n");
        return 2;
    }
    return EscribeVariablesDemo(argv[0]);
}

} // namespace

// Built anew on each call, so a caller may alter its copy. The numeric defaults lie inside their
// limits, such as 12 within 1 to 40.
std::vector<VariableTipada> VariablesDemo() {
    return {
        Int("VELOCIDAD_SCROLL", 12, 1, 40),
        Int("MARGEN_SCROLL", 8, 0, 32),
        Float("VELOCIDAD_ZOOM", 0.25f, 0.05f, 1.0f),
        Float("ZOOM_MAXIMO", 2.0f, 1.0f, 4.0f),
        Bool("MOSTRAR_FPS", false),
        Bool("SOMBRAS", true),
        Bool("GRABACARGASENCILLO", false),
        Int("TICKS_MIRANDO_DISTRAIDO", 100, 0, 10000),
        // How long a poisoned soldier staggers after a first dose, and lies after a second.
        Int("TICKS_DURACION_PRIMERA_DOSIS_VENENO", 250, 0, 10000),
        Int("TICKS_DURACION_SEGUNDA_DOSIS_VENENO", 500, 0, 10000),
        Cadena("MISION_PRUEBAS", "IS"),
    };
}

int EscribeVariablesDemo(const std::string& dir) {
    return EscribeFicheroDatos(dir + "/DATA/VAR.DAT", VariablesTipadas::Texto(VariablesDemo())) ? 0 : 1;
}

namespace {
const bool g_orden = RegistraOrdenDatos({"variables", "DIR: writes the demo's DATA/VAR.DAT below DIR", OrdenVariables});
const bool g_paso = RegistraPasoDemo({"typed variables", 11, EscribeVariablesDemo});
} // namespace
