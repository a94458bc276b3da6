// A scenario's switched scene blocks reach its scene's block manager: the demo harbour's MURO1
// (the warehouse wall's breach) draws in the loaded viewpoints while it is switched on.
#include "comun/MundoPuerto.h"
#include "EngineGrafico/GECapaSuperposicion.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "Juego/Mundo/Escenario.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the harbour's first scene draws of the breach: whether viewpoint 0 lists the overlay's
// breach image, and the on flag of the wall's second part (mask group 1, mask 1) per viewpoint.
struct DibujoMuro {
    bool brecha = false;
    int32_t paredActiva[2] = {-1, -1};
    bool operator==(const DibujoMuro&) const = default;
};

DibujoMuro DibujoDelMuro(GEEscena& e) {
    DibujoMuro d;
    const GEMascaraPlana* brecha = e.superbitmaps.GetItem(1);
    const CArrayDin<EntradaCapa>& lista = e.superbitmaps.listas[0];
    for (int32_t k = 0; k < lista.GetNumElementos(); k++) d.brecha = d.brecha || lista[k].item == brecha;
    for (int32_t i = 0; i < 2; i++) {
        GEPuntoVista* v = e.GetPuntoVista(i);
        const GEMascaraGraficaDelta* m = v && v->numGrupos > 1 ? v->grupos[1].GetMascara(1) : nullptr;
        if (m) d.paredActiva[i] = m->activa;
    }
    return d;
}

TEST_F(MundoPuerto, UnBloqueEncendidoSeDibujaYApagadoNo) {
    Escenario* esc = mundo.GetEscenario(mundo.FindIndiceEscenario("PUERTO1"));
    ASSERT_TRUE(esc && esc->escena);
    GEEscena& e = *esc->escena;
    ASSERT_TRUE(e.bloques.IsCargado(0) && e.bloques.IsCargado(1));
    const int32_t muro = esc->FindObjetoEscena("MURO1");
    ASSERT_GE(muro, 0);
    const DibujoMuro entero{false, {1, 1}}, roto{true, {0, 0}};
    ASSERT_EQ(DibujoDelMuro(e), entero);

    // Each step: the switch, then what the scene draws and the block manager's registrations. The
    // lit lamp's block is registered from the start; the wall's joins it and leaves it.
    const std::vector<int32_t> antes = esc->bloquesEncendidos;
    std::vector<int32_t> conMuro = antes;
    conMuro.push_back(muro);
    const struct {
        const char* que;
        int32_t bloque;
        bool encendido;
        DibujoMuro dibujo;
        bool muroRegistrado;
    } pasos[] = {
        {"on", muro, true, roto, true},
        {"on again: one registration", muro, true, roto, true},
        {"no block: nothing changes", -1, false, roto, true},
        {"off", muro, false, entero, false},
        {"off again", muro, false, entero, false},
        {"on once more", muro, true, roto, true},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.que);
        esc->SetBloqueEncendido(p.bloque, p.encendido);
        EXPECT_EQ(DibujoDelMuro(e), p.dibujo);
        const std::vector<int32_t>& registrados = p.muroRegistrado ? conMuro : antes;
        EXPECT_EQ(esc->bloquesEncendidos, registrados);
        std::vector<int32_t> comun;
        for (int32_t k = 0; k < e.bloques.comun.GetNumElementos(); k++) comun.push_back(e.bloques.comun[k]);
        EXPECT_EQ(comun, registrados);
    }

    // A viewpoint dropped and loaded again takes the switched block back when it is marked.
    e.DesactivaPuntoVista(1);
    ASSERT_FALSE(e.bloques.IsCargado(1));
    ASSERT_EQ(e.ActivaPuntoVista(1, 1), 0);
    EXPECT_EQ(DibujoDelMuro(e), roto);
}

} // namespace
