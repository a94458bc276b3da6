// Fuzz target: the shooting component's saved blocks on any bytes: the whole component, the aiming
// posture, the weapon list, a weapon entry, a firing object of every kind and the timer, against a
// world with a shooter, a target and two held items.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Disparo/Disparo.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho tirador{"ALEMAN1"};
    Bicho blanco{"BLANCO1"};
    Bicho pistola{"PISTOLA1"};
    Bicho cargador{"CARGADOR1"};
    MundoFuzz() {
        tirador.bando = BANDO_ALEMAN;
        pistola.tipo = TPB_PISTOLA;
        cargador.tipo = TPB_CARGADOR;
        RegistraBichos(mundo, {&tirador, &blanco, &pistola, &cargador});
        g_Mundo = &mundo;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    for (int vuelta = 0; vuelta < 4 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        Disparador d;
        if (d.Serializa(0, &r) == 0 && d.IsActivo()) {
            d.Update();
            d.DispararAlFrente();
        }
        PosturaDisparo p;
        p.Serializa(0, &r);
        ListaArmas l;
        if (l.Serializa(0, &r) == 0) {
            ParArma mejor;
            l.GetMejor(mejor);
        }
        EntradaArma e;
        e.Serializa(0, &r);
        for (int32_t tipo = 1; tipo < 22 && !r.HayError(); tipo++) {
            std::unique_ptr<Disparo> disparo(CreaDisparoTipo(tipo));
            if (disparo && disparo->Serializa(0, &r) == 0) disparo->Update();
        }
        TemporizadorDisparo t;
        t.Serializa(0, &r);
    }
    return 0;
}
