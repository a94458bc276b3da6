// The enemy soldier distracted by an object (its start by message, the look that lasts while the
// object keeps asking, the walk and look orders, the refusals) and what his first tick finds: his
// post node, his searchlight with its light and his route events.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "utils/VariablesTipadas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

constexpr int32_t kNoAhora = 87;

// An entity that keeps the events it is sent, then passes them to its behaviour.
class Oyente : public Bicho {
public:
    explicit Oyente(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        recibidos.push_back({evento, parametro});
        Bicho::NotifyEvento(evento, parametro);
    }
    size_t Cuenta(int32_t evento) const {
        return size_t(
            std::count_if(recibidos.begin(), recibidos.end(), [&](const auto& r) { return r.first == evento; }));
    }
    std::vector<std::pair<int32_t, intptr_t>> recibidos;
};

// A movement manager whose status the test sets; its orders run as usual.
struct GestorQuieto : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    int32_t estadoForzado = GM::EN_CURSO;
};

class DistraccionSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        ASSERT_EQ(LoadVariables("/nonexistent/VAR.DAT"), 0);
        VariableTipada v;
        v.nombre = "TICKS_MIRANDO_DISTRAIDO";
        v.tipo = VAR_INT;
        v.valorInt = 3;
        v.maxInt = 10000;
        const std::string texto = VariablesTipadas::Texto({v});
        GetVariablesTipadas()->LoadTexto(texto.data(), texto.size());
        b.pos[0] = 10.0f, b.pos[1] = 20.0f;
        b.poligono = &pol;
        objeto.pos[0] = 50.0f;
        objeto.poligono = &pol;
        pol.sector = &sector;
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorQuieto);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    void TearDown() override {
        s.Detach();
        FreeVariables();
        PruebaNodosMsb::TearDown();
    }
    void Distrae() { s.Mensaje(85, intptr_t(&objeto)); }
    bool Distraido() const { return s.modo == CAS::MSA_ACCION && s.accion == 3; }

    ParametrosPrueba parametros;
    Sector sector;
    PoligonoSuelo pol;
    Oyente b{"SOLDADO3"};
    Oyente objeto{"MUNECO"};
    CAS s;
    GestorQuieto* gm = nullptr;
};

} // namespace

TEST_F(DistraccionSoldado, MiraMientrasElObjetoInsisteYLuegoLoDeja) {
    Distrae();
    ASSERT_TRUE(Distraido());
    EXPECT_EQ(s.faseDistraccion, 2);
    EXPECT_EQ(s.objetoDistraccion.GetBicho(), &objeto);
    EXPECT_NE(s.GetVigilador()->GetEstado(), uint32_t(Vigilador::NORMAL));
    // The message that started it keeps it alive on the first tick.
    s.ActualizaAccion();
    EXPECT_TRUE(Distraido());
    // The object asks again on each tick: the soldier keeps looking, never restarts.
    for (int i = 0; i < 4; i++) {
        Distrae();
        s.ActualizaAccion();
        ASSERT_TRUE(Distraido()) << i;
    }
    EXPECT_EQ(objeto.Cuenta(kNoAhora), 0u);
    // Once it stops asking the look is over; the object hears "not now" from the exit.
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(s.faseDistraccion, 0);
    EXPECT_EQ(objeto.Cuenta(kNoAhora), 1u);
}

TEST_F(DistraccionSoldado, AndaAdondeLoMandanMiraLoQueDuraYAcaba) {
    Distrae();
    s.ActualizaAccion();
    PosMundo alli{80.0f, 20.0f, 0.0f, &pol};
    // Walk there.
    s.Mensaje(90, intptr_t(&alli));
    b.flagsEstado |= 0x10u;
    s.ActualizaAccion();
    EXPECT_EQ(s.faseDistraccion, 1);
    EXPECT_EQ(s.ordenDistraccion, 0);
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_IR_A_POS_Y_GIRAR);
    EXPECT_EQ(b.flagsEstado & 0x10u, 0u); // never running
    // Still walking: nothing changes.
    s.ActualizaAccion();
    EXPECT_EQ(s.faseDistraccion, 1);
    // Arrived: he looks for the typed time, three ticks, then ends.
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    EXPECT_EQ(s.faseDistraccion, 2);
    EXPECT_EQ(s.ticksDistraccion, 3);
    s.ActualizaAccion();
    s.ActualizaAccion();
    EXPECT_TRUE(Distraido());
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);

    // A look order while walking stops him and looks at once; while looking it waits.
    gm->estadoForzado = GM::EN_CURSO;
    Distrae();
    s.Mensaje(90, intptr_t(&alli));
    s.ActualizaAccion();
    ASSERT_EQ(s.faseDistraccion, 1);
    s.Mensaje(91, intptr_t(&alli));
    s.ActualizaAccion();
    EXPECT_EQ(s.faseDistraccion, 2);
    EXPECT_EQ(s.ticksDistraccion, 3);
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_STOP);
    s.Mensaje(91, intptr_t(&alli));
    s.ActualizaAccion();
    EXPECT_EQ(s.ordenDistraccion, 1);
    EXPECT_EQ(s.ticksDistraccion, 2);
    // Orders outside the distraction, or without a position, are only noted.
    s.ActualizaAccion();
    s.ActualizaAccion();
    ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    s.ordenDistraccion = 0;
    s.Mensaje(90, intptr_t(&alli));
    s.Mensaje(91, 0);
    EXPECT_EQ(s.ordenDistraccion, 0);
    EXPECT_EQ(s.distraccionAtendida, 1);
}

TEST_F(DistraccionSoldado, LoRechazaCuandoNoPuedeAtenderlo) {
    struct Caso {
        const char* nombre;
        void (*prepara)(CAS&, Bicho&);
    };
    const Caso casos[] = {
        {"busy with an alert action", [](CAS& c, Bicho&) { c.EntraAccion(2, 20); }},
        {"waiting for his weapon", [](CAS& c, Bicho&) { c.modo = CAS::MSA_ESPERA_ARMA; }},
        {"not open to distractions", [](CAS&, Bicho& e) { e.flagsA &= ~0x8u; }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        s.QuedateQuieto();
        objeto.recibidos.clear();
        k.prepara(s, b);
        const int32_t modo = s.modo;
        Distrae();
        EXPECT_EQ(s.modo, modo);
        EXPECT_NE(s.accion, 3);
        ASSERT_EQ(objeto.Cuenta(kNoAhora), 1u);
        // The answer names the soldier.
        EXPECT_EQ(objeto.recibidos[0].second, intptr_t(&b));
    }
}

TEST_F(DistraccionSoldado, UnObjetoLejosAcabaLaDistraccionYUnoHostilEsAtacado) {
    // On another floor: the action ends at once.
    Sector otroSector;
    PoligonoSuelo lejos;
    lejos.sector = &otroSector;
    objeto.poligono = &lejos;
    ASSERT_TRUE(s.IniciaAccionBicho(3, &objeto, 0));
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    objeto.poligono = &pol;

    // A hostile object is told "not now" and attacked.
    Distrae();
    ASSERT_TRUE(Distraido());
    objeto.recibidos.clear();
    objeto.flagsControl |= 0x2u;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_ACCION);
    EXPECT_EQ(s.accion, 1);
    EXPECT_EQ(s.objetivoAtaque.GetBicho(), &objeto);
    EXPECT_GE(objeto.Cuenta(kNoAhora), 1u);
    objeto.flagsControl &= ~0x2u;
    s.GetDisparador()->levantada = 0;
    s.AbandonaAccion();
    ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);

    // With his weapon raised in an action he parks the look and starts it when the weapon is down.
    s.EntraAccion(7, 0);
    s.GetDisparador()->levantada = 1;
    ASSERT_TRUE(s.IniciaAccionBicho(3, &objeto, 0));
    EXPECT_EQ(s.modo, CAS::MSA_ESPERA_ARMA);
    EXPECT_EQ(s.objetoDistraccion.GetBicho(), &objeto);
    s.GetDisparador()->estado = Disparador::DISP_BAJADO;
    s.Update();
    EXPECT_TRUE(Distraido());
    EXPECT_EQ(s.objetoDistraccion.GetBicho(), &objeto);
}

namespace {

class InicioSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestorNombres = &nombres;
        nombres.Add(&puesto);
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        RegistraBichos(mundo, {&b, &foco});
    }
    void TearDown() override {
        s.Detach();
        VaciaBichos(mundo);
        mundo.BorraLuces();
        mundo.mision = nullptr;
        mundo.gestorNombres = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    void Arranca(CAS& c, const char* texto) {
        ASSERT_EQ(c.LoadDescripcion(Nodo(texto)), 0);
        ASSERT_EQ(c.Attach(&b), 0);
        c.Update();
        ASSERT_EQ(c.modo, CAS::MSA_POR_DEFECTO);
    }

    ParametrosPrueba parametros;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    EntradaNombre puesto{"PUESTO3"};
    Mision mision;
    Oyente b{"SOLDADO3"};
    Bicho foco{"FOCO3"};
    CAS s;
};

} // namespace

TEST_F(InicioSoldado, EncuentraSuPuestoSuFocoYSusEventos) {
    ASSERT_NE(mundo.CreaLuz("FOCO3", 0), nullptr);
    Arranca(s, "[ .POS_PREDEF_INICIAL \"puesto3\" .TOKEN_FOCO_ASOCIADO \"FOCO3\" .EVENTOS_RUTA ( \"GUA3\" \"AB\" ) ]");
    EXPECT_EQ(s.nodoPuesto, &puesto);
    EXPECT_EQ(s.tieneFocoAsociado, 1);
    EXPECT_EQ(GetObjetivo<Bicho>(s.focoAsociado), &foco);
    EXPECT_EQ(s.luzFocoAsociado, mundo.FindLuz("FOCO3"));
    EXPECT_NE(b.flagsEstado & 0x200000u, 0u);
    // Registered for both route events: the mission hands them to him.
    for (uint32_t codigo : {0x47554133u, 0x41422020u}) {
        b.recibidos.clear();
        EXPECT_TRUE(mision.LanzaEvento(int32_t(codigo)));
        ASSERT_EQ(b.recibidos.size(), 1u);
        EXPECT_EQ(b.recibidos[0].second, intptr_t(codigo));
    }
    b.recibidos.clear();
    mision.LanzaEvento(0x58585858);
    EXPECT_TRUE(b.recibidos.empty());
}

TEST_F(InicioSoldado, SinLoQueNombraSigueSinEllo) {
    struct Caso {
        const char* nombre;
        bool luz;
        const char* texto;
    };
    const Caso casos[] = {
        {"searchlight without its light", false, "[ .POS_PREDEF_INICIAL \"OTRO\" .TOKEN_FOCO_ASOCIADO \"FOCO3\" ]"},
        {"light without its searchlight", true, "[ .TOKEN_FOCO_ASOCIADO \"FOCO9\" ]"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        mundo.BorraLuces();
        if (k.luz) {
            ASSERT_NE(mundo.CreaLuz("FOCO9", 0), nullptr);
        }
        b.flagsEstado = 0;
        CAS c;
        Arranca(c, k.texto);
        EXPECT_EQ(c.nodoPuesto, nullptr);
        EXPECT_EQ(c.tieneFocoAsociado, 0);
        EXPECT_EQ(GetObjetivo<Bicho>(c.focoAsociado), nullptr);
        EXPECT_EQ(c.luzFocoAsociado, nullptr);
        EXPECT_EQ(b.flagsEstado & 0x200000u, 0u);
        c.Detach();
    }
}
