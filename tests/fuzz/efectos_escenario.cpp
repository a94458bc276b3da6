// Fuzz target: the saved forms of the decorative objects, the exploding projectile and the rope
// geometry, loaded from any bytes, fail cleanly or load; one that loads saves again.
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/GeometriaCuerda.h"
#include "Juego/Efectos/EfectoEscenario.h"
#include "Juego/Efectos/EfectosEscenario.h"
#include "Juego/Efectos/EfectosHumo.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/StreamGrabacion.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class Lector : public StreamGrabacion {
public:
    Lector(const uint8_t* d, size_t n) : datos(d), tamano(n) {}
    int32_t Read(void* buffer, int32_t n) override {
        size_t k = size_t(n) < tamano - pos ? size_t(n) : tamano - pos;
        if (k) std::memcpy(buffer, datos + pos, k);
        pos += k;
        if (k < size_t(n)) MarcaError("short");
        return int32_t(k);
    }
    void Write(const void*, int32_t) override {}
    int64_t GetRestante() const override { return int64_t(tamano - pos); }
    const uint8_t* datos;
    size_t tamano, pos = 0;
};

class Escritor : public StreamGrabacion {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    void Write(const void* b, int32_t n) override {
        datos.insert(datos.end(), static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + n);
    }
    std::vector<uint8_t> datos;
};

class BalaFuzz : public BalaExplosiva {
public:
    bool IsObjetivoValido(Bicho*) override { return false; }
    void ImpactaBicho(Bicho*) override {}
    float GetParametroA() const override { return 0.0f; }
    float GetParametroB() const override { return 0.0f; }
    int32_t GetValor() const override { return 0; }
};

struct MundoFuzz {
    Mundo mundo;
    GestorEscenarios escenarios;
    MundoFuzz() {
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        Escenario& e = escenarios.escenarios[0];
        e.escena = std::make_unique<GEEscena>();
        e.escena->CreaVacia(1, 1);
        e.tipo = Escenario::TIPO_3D;
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
    }
};

const char* const kClases[] = {"ANIM_2D", "HUMO", "HUMO_BOTE", "HUMO_GAS", "FUEGO", "DUCHA", "ARPON"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    Lector r(datos + 1, tamano - 1);
    const size_t n = sizeof kClases / sizeof kClases[0];
    if (datos[0] % (n + 2) == n + 1) {
        GeometriaCuerda g;
        if (g.Serializa(0, &r) == 0) {
            Escritor w;
            g.Serializa(1, &w);
        }
        return 0;
    }
    if (datos[0] % (n + 2) == n) {
        BalaFuzz b;
        if (b.Serializa(0, &r) == 0) {
            Escritor w;
            b.Serializa(1, &w);
        }
        return 0;
    }
    AnimadorEscenario* a = RegistroChuminadas::Create(kClases[datos[0] % (n + 2)]);
    if (!a) return 0;
    if (a->Serializa(0, &r) == 0) {
        for (int i = 0; i < 3 && !a->HaTerminado(); i++) a->Update();
        Escritor w;
        a->Serializa(1, &w);
    }
    RegistroChuminadas::Destruye(a);
    return 0;
}
