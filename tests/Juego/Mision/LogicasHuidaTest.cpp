// The escape missions' logic over the demo's world: the aircraft made at Init and handed to the
// world, the take-off order on the mission's events, the closing notice and the saved forms; and
// the submarine sailing off.
#include "EngineGrafico/GEEscena.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Efectos/HuidaAvioneta.h"
#include "Juego/Efectos/HuidaHidroavion.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mision/LogicasMision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamBytes.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct LogicasHuidaAvisos : ServiciosMision {
    LogicasHuidaAvisos() { SetServiciosMision(this); }
    ~LogicasHuidaAvisos() override { SetServiciosMision(nullptr); }
    void NotificaEvento(const char* e) override { avisos.emplace_back(e); }
    std::vector<std::string> avisos;
};

// A boat pilot that records where it is sent.
class PilotoLancha : public Bicho {
public:
    using Bicho::Bicho;
    void NotifyEvento(int32_t evento, intptr_t p) override {
        if (evento == LogicaMisionIS::kEventoMandarLancha) envios.push_back(reinterpret_cast<const PosMundo*>(p));
    }
    std::vector<const PosMundo*> envios;
};

class LogicasHuida : public MundoPuerto {
protected:
    void TearDown() override {
        for (DocumentoMsb* d : documentos) g_ParserMsb->FreeDocumento(d);
        MundoPuerto::TearDown();
    }
    const NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto, nullptr);
        if (!d) return nullptr;
        documentos.push_back(d);
        return d->GetRaiz();
    }
    static int32_t Id(const char* t) { return EmpaquetaIdTexto(t); }
    // The first polygon of the harbour's sector in the sector zone of that name.
    PoligonoSuelo* PoligonoDeZona(const char* zona) {
        const Sector* s = mundo.GetSector(0);
        const int32_t z = s ? s->FindZona(zona) : -1;
        for (int32_t i = 0; s && z >= 0 && i < s->GetNumPoligonos1(); i++)
            if (s->GetPoligono(i)->IsEnZona(z)) return s->GetPoligono(i);
        return nullptr;
    }

    std::vector<DocumentoMsb*> documentos;
    LogicasHuidaAvisos avisos;
};

TEST_F(LogicasHuida, ElHidroavionEsperaEnElMundoYDespegaConToco) {
    struct Caso {
        const char* local;
        const char* evento;
        bool despega;
        int32_t ticksAgua;
    };
    const Caso casos[] = {
        {"[ .PILOTO_LANCHA PILOTO .ZONA_MANDAR_LANCHA Z .TICKS_RETROCEDER_AVION 30 .TICKS_AVANZAR_AVION 7 ]", "TOCO",
         true, 30},
        {"[ .PILOTO_LANCHA PILOTO .ZONA_MANDAR_LANCHA Z ]", "EVU4", false, 0},
        {"[ .PILOTO_LANCHA PILOTO .ZONA_MANDAR_LANCHA Z .DEPURACION [ .ACTIVAR_HUIDA_CON_EVU4 1 ] ]", "EVU4", true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.local) + c.evento);
        LogicaMisionIS l;
        ASSERT_EQ(l.Init(Nodo(c.local)), 0);
        EXPECT_STREQ(l.piloto, "PILOTO");
        auto* avion = dynamic_cast<HuidaHidroavion*>(mundo.FindChuminadaClave(l.clave));
        ASSERT_NE(avion, nullptr) << "the world holds the aircraft";
        EXPECT_TRUE(avion->IsActivo());
        EXPECT_EQ(avion->estado, HuidaHidroavion::ESPERANDO);
        EXPECT_EQ(avion->ticksAgua, c.ticksAgua);
        l.OnEvento(Id("CHAC"));
        EXPECT_TRUE(avisos.avisos.empty()) << "no end before the take-off";
        l.OnEvento(Id(c.evento));
        EXPECT_EQ(avion->despega, c.despega ? 1 : 0);
        EXPECT_EQ(l.estado,
                  c.despega ? LogicaMisionIS::ESPERANDO_AVION_HUIDO : LogicaMisionIS::ESPERANDO_TODO_CONSEGUIDO);
    }
}

TEST_F(LogicasHuida, ElFinDelHidroavionAvisaUnaVezYSeGuarda) {
    LogicaMisionIS l;
    ASSERT_EQ(l.Init(Nodo("[ .PILOTO_LANCHA PILOTO .ZONA_MANDAR_LANCHA Z .TICKS_RETROCEDER_AVION 1 ]")), 0);
    const int32_t clave = l.clave;
    l.OnEvento(Id("TOCO"));
    // Saved with its key and state, then read into a fresh logic.
    StreamBytes s;
    ASSERT_EQ(l.Serializa(1, &s), 0);
    EXPECT_EQ(s.datos.size(), 2u + 32u + 12u + 2u);
    LogicaMisionIS leida;
    ASSERT_EQ(leida.Serializa(0, &s), 0);
    EXPECT_EQ(leida.clave, clave);
    EXPECT_EQ(leida.estado, LogicaMisionIS::ESPERANDO_AVION_HUIDO);
    EXPECT_STREQ(leida.piloto, "PILOTO");
    leida.OnEvento(Id("CHAC"));
    EXPECT_EQ(avisos.avisos, std::vector<std::string>{"MSG_HIDROAVION_SE_HA_IDO"});
    EXPECT_EQ(leida.clave, 0);
}

// A sighting in ZONA_MANDAR_LANCHA sends the boat's pilot there (event 176 with the sighting's
// position record); one elsewhere, or with no pilot found, sends nobody.
TEST_F(LogicasHuida, UnAvistamientoEnLaZonaMandaLaLancha) {
    LogicaMisionIS l;
    ASSERT_EQ(l.Init(Nodo("[ .PILOTO_LANCHA SOLDADO1 .ZONA_MANDAR_LANCHA SALIDA ]")), 0);
    ASSERT_GE(l.zona, 0);
    PosMundo dentro{0, 0, 0, PoligonoDeZona("SALIDA_ORILLA")};
    PosMundo fuera{0, 0, 0, PoligonoDeZona("MUELLE")};
    ASSERT_TRUE(dentro.poligono && fuera.poligono);
    ASSERT_FALSE(mundo.mision->GetZonas()->ContienePoligono(fuera.poligono, uint32_t(l.zona)));
    EXPECT_EQ(l.pilotoBicho, nullptr);
    l.StartMision();
    ASSERT_NE(l.pilotoBicho, nullptr);
    EXPECT_EQ(l.pilotoBicho, mundo.FindBicho("SOLDADO1"));
    PilotoLancha piloto("PILOTO");
    l.pilotoBicho = &piloto;
    l.OnBichoDetectado(nullptr, &fuera);
    l.OnBichoDetectado(nullptr, nullptr);
    EXPECT_TRUE(piloto.envios.empty());
    l.OnBichoDetectado(nullptr, &dentro);
    EXPECT_EQ(piloto.envios, std::vector<const PosMundo*>{&dentro});
    l.pilotoBicho = nullptr;
    l.OnBichoDetectado(nullptr, &dentro);
    EXPECT_EQ(piloto.envios.size(), 1u);
}

TEST_F(LogicasHuida, SinPilotoOZonaNoHayHuida) {
    for (const char* local : {"[ .ZONA_MANDAR_LANCHA Z ]", "[ .PILOTO_LANCHA PILOTO ]"}) {
        SCOPED_TRACE(local);
        const size_t antes = mundo.chuminadas.size();
        LogicaMisionIS l;
        EXPECT_EQ(l.Init(Nodo(local)), 1);
        EXPECT_EQ(l.clave, 0);
        EXPECT_EQ(mundo.chuminadas.size(), antes);
    }
}

TEST_F(LogicasHuida, LaAvionetaDespegaConTocoYSuFinAvisa) {
    LogicaMisionHL l;
    ASSERT_EQ(l.Init(Nodo("[ .MISION HL ]")), 0);
    auto* avion = dynamic_cast<HuidaAvioneta*>(mundo.FindChuminadaClave(l.clave));
    ASSERT_NE(avion, nullptr);
    EXPECT_TRUE(avion->IsActivo());
    l.OnEvento(Id("OTRO"));
    EXPECT_EQ(avion->despega, 0);
    l.OnEvento(Id("TOCO"));
    EXPECT_EQ(avion->despega, 1);
    StreamBytes s;
    ASSERT_EQ(l.Serializa(1, &s), 0);
    EXPECT_EQ(s.datos.size(), 2u + 4u);
    LogicaMisionHL leida;
    ASSERT_EQ(leida.Serializa(0, &s), 0);
    EXPECT_EQ(leida.clave, l.clave);
    // The light aircraft repeats its end event: each one is told.
    leida.OnEvento(Id("CHAC"));
    leida.OnEvento(Id("CHAC"));
    EXPECT_EQ(avisos.avisos, (std::vector<std::string>{"AVION_HA_TERMINADO", "AVION_HA_TERMINADO"}));
}

// The submarine sails off on "SUAC": its scenario takes substitution 0 and the block VOL_SUB of its
// scene is switched on, once however often the event comes; other events touch neither. The
// quay's scenario and its wall block stand in for the submarine's.
TEST_F(LogicasHuida, ElSubmarinoZarpaCambiandoSuEscenarioYEncendiendoSuBloque) {
    Escenario* e = mundo.FindEscenario("PUERTO1");
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->escena);
    const int32_t bloque = e->FindObjetoEscena("MURO1");
    ASSERT_GE(bloque, 0);
    e->nombre = "SBC00";
    std::strcpy(e->escena->bloques.items[bloque].nombre, "VOL_SUB");
    auto encendido = [&] { return std::count(e->bloquesEncendidos.begin(), e->bloquesEncendidos.end(), bloque); };
    ASSERT_EQ(encendido(), 0);
    const int32_t cambios = e->numCambiosAplicados;
    ASSERT_LT(cambios + 3, Escenario::kMaxCambiosColor);

    LogicaMisionSB l;
    l.OnEvento(Id("OTRO"));
    EXPECT_EQ(encendido(), 0);
    EXPECT_EQ(e->numCambiosAplicados, cambios);
    l.OnEvento(Id("SUAC"));
    EXPECT_EQ(encendido(), 1);
    ASSERT_EQ(e->numCambiosAplicados, cambios + 1);
    EXPECT_EQ(e->cambiosAplicados[cambios], 0);
    l.OnEvento(Id("SUAC"));
    EXPECT_EQ(encendido(), 1);
    EXPECT_EQ(avisos.avisos, (std::vector<std::string>{"SUBMARINO_ZARPANDO", "SUBMARINO_ZARPANDO"}));

    // A scenario without that block only takes the substitution.
    e->escena->bloques.items[bloque].nombre[0] = 'X';
    e->bloquesEncendidos.clear();
    l.OnEvento(Id("SUAC"));
    EXPECT_EQ(encendido(), 0);
    EXPECT_EQ(e->numCambiosAplicados, cambios + 3);
}

} // namespace
