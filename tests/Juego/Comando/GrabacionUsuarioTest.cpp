// The player unit's saved form: an inactive unit, a full unit saved, loaded and saved again, the
// current action found by code, and damaged saves (cut short, bad counts, unknown action codes).
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Scripts/EjecutorScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class GrabacionUsuarioPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&comando, &trampa1, &trampa2, &unico, &soldado, &farola});
    }
    void TearDown() override {
        VaciaBichos(mundo);
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // An equipped unit on the character, with its fields away from their reset values.
    std::unique_ptr<ComporUsuario> Equipada() {
        auto u = std::make_unique<ComporUsuario>();
        EXPECT_EQ(u->Init(Nodo("[ .ACCIONES ( ( AUGoTo [ ] ) ( AUCambiarPostura [ ] ) ( AUGoTo [ ] ) )"
                               " .EVENTO_AL_INTERACTUAR \"HOLA\" .SALTA_VALLAS 1 ]")),
                  0);
        EXPECT_EQ(u->SetBicho(&comando), 0);
        u->flagsUnidad = 0x1234;
        u->estadoImpacto = 2;
        u->alturaOjos = 1.75f;
        u->estadoInterfaz.p.barraAire = 0.25f;
        u->estadoInterfaz.soldadoDistraido = &soldado;
        u->objetosTrampa.Add(&trampa1);
        u->objetosTrampa.Add(&trampa2);
        u->objetoUnico = &unico;
        u->intervaloInquieto = 573;
        u->contadorInquieto = 12;
        u->parpadeoActivo = 1;
        u->parpadeoAnim = 9;
        u->rataActiva = 1;
        u->aire = 40, u->agarre = 3, u->agarreMax = 5, u->frio = 7, u->frioMax = 100;
        u->contadorAgarre = 4;
        u->soldadoDistraido = &soldado;
        u->estado = 2;
        u->zonaTraje = 3;
        u->dramaEvento = 8;
        u->controlador = &soldado;
        u->codigoUltimaOrden = 26;
        u->esperaImpacto = 6;
        u->GetEjecutorScript()->resultado.valido = 0;
        u->GetEjecutorScript()->poste = &farola;
        u->GetArmaEnMano()->tipoPedido = 4;
        u->GetArmaEnMano()->tipoActual = 1;
        if (u->GetReproductorAnim()) u->GetReproductorAnim()->framesRestantes = 17;
        EXPECT_EQ(u->IniciaParacaidas(), 1);
        u->paracaidas->bicho = &comando;
        u->ordenPendiente.tipo = 1;
        u->ordenPendiente.valor = 1;
        // The current action is the second of the two with code 1.
        u->accionActual = u->acciones.GetUltimo();
        return u;
    }
    static std::vector<uint8_t> Graba(ComporUsuario& u) {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(u.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    // Loads the bytes into a fresh unit; the result in r.
    static std::unique_ptr<ComporUsuario> Carga(const std::vector<uint8_t>& bytes, int& r) {
        auto u = std::make_unique<ComporUsuario>();
        auto lector = Lector(bytes);
        r = u->Serializa(0, lector.get());
        error = lector->GetError();
        return u;
    }
    // The place of the action count: the first byte that differs from the same unit saved without
    // actions.
    size_t PosCuentaAcciones() {
        auto u = Equipada();
        const std::vector<uint8_t> con = Graba(*u);
        u->accionActual = nullptr;
        AccionUsuario* a = nullptr;
        while (u->acciones.PopPrimero(&a)) RegistroAU::Destruye(a);
        const std::vector<uint8_t> sin = Graba(*u);
        size_t i = 0;
        while (i < sin.size() && i < con.size() && sin[i] == con[i]) i++;
        EXPECT_EQ(con[i], 3);
        u->QuitaBicho();
        u.reset();
        return i;
    }

    static inline std::string error;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho comando{"COMANDO"}, trampa1{"TRAMPA_1"}, trampa2{"TRAMPA_2"}, unico{"LLAVE"}, soldado{"SOLDADO"};
    Bicho farola{"FAROLA"};
};

} // namespace

TEST_F(GrabacionUsuarioPrueba, UnidadInactivaEsUnByte) {
    ComporUsuario u;
    u.Libera();
    const std::vector<uint8_t> bytes = Graba(u);
    ASSERT_EQ(bytes, std::vector<uint8_t>{0});
    int r = 1;
    auto leida = Carga(bytes, r);
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(leida->IsActivo());
    EXPECT_EQ(leida->GetBicho(), nullptr);
    EXPECT_EQ(leida->GetMuerte(), nullptr);
    EXPECT_EQ(leida->armaPreparada, 1);
    EXPECT_EQ(leida->zonaTraje, -1);
}

TEST_F(GrabacionUsuarioPrueba, GrabadaCargadaYGrabadaDaLosMismosBytes) {
    auto u = Equipada();
    const std::vector<uint8_t> bytes = Graba(*u);
    const float altura = u->paracaidas ? u->paracaidas->altura : 0;
    const bool conReproductor = u->GetReproductorAnim() != nullptr;
    // The world holds one unit at a time: its path tool slot goes with it.
    u->QuitaBicho();
    u.reset();
    int r = 1;
    auto l = Carga(bytes, r);
    ASSERT_EQ(r, 0) << error;
    EXPECT_TRUE(l->IsActivo());
    EXPECT_EQ(l->GetBicho(), &comando);
    EXPECT_EQ(comando.interfaz, &l->estadoInterfaz);
    EXPECT_EQ(l->flagsUnidad, 0x1234u);
    EXPECT_EQ(l->alturaOjos, 1.75f);
    EXPECT_EQ(l->estadoInterfaz.p.barraAire, 0.25f);
    EXPECT_EQ(l->estadoInterfaz.soldadoDistraido, &soldado);
    ASSERT_EQ(l->objetosTrampa.GetNumElementos(), 2);
    EXPECT_EQ(l->objetosTrampa.GetPrimero(), &trampa1);
    EXPECT_EQ(l->objetosTrampa.GetUltimo(), &trampa2);
    EXPECT_EQ(l->objetoUnico, &unico);
    EXPECT_EQ(l->trajeActual, nullptr);
    EXPECT_EQ(l->interrogado, nullptr);
    EXPECT_EQ(l->eventoAlInteractuar, CodigoEvento("HOLA"));
    EXPECT_EQ(l->intervaloInquieto, 573);
    EXPECT_EQ(l->parpadeoAnim, 9);
    EXPECT_EQ(l->saltaVallas, 1);
    EXPECT_EQ(l->rataActiva, 1);
    EXPECT_EQ(l->armaPreparada, 1);
    EXPECT_EQ(l->frioMax, 100.0f);
    EXPECT_EQ(l->contadorAgarre, 4);
    EXPECT_EQ(l->soldadoDistraido, &soldado);
    EXPECT_EQ(l->controlador, &soldado);
    EXPECT_EQ(l->zonaTraje, 3);
    EXPECT_EQ(l->dramaEvento, 8);
    EXPECT_EQ(l->codigoUltimaOrden, 26);
    EXPECT_EQ(l->esperaImpacto, 6);
    EXPECT_EQ(l->ordenPendiente.tipo, 1);
    EXPECT_EQ(l->ordenPendiente.valor, 1);
    ASSERT_NE(l->paracaidas, nullptr);
    EXPECT_EQ(l->paracaidas->bicho, &comando);
    EXPECT_EQ(l->paracaidas->altura, altura);
    EXPECT_EQ(l->paracaidasActivo, 1);

    // Components: made again and wired to the loaded unit.
    ASSERT_NE(l->GetMuerte(), nullptr);
    ASSERT_NE(l->GetGestorMovimiento(), nullptr);
    ASSERT_NE(l->GetEjecutorScript(), nullptr);
    EXPECT_EQ(l->GetMuerte()->gestor, l->GetGestorMovimiento());
    EXPECT_EQ(l->GetEjecutorScript()->bicho, &comando);
    EXPECT_EQ(l->GetEjecutorScript()->unidad, static_cast<UnidadEjecutor*>(l.get()));
    EXPECT_EQ(l->GetEjecutorScript()->resultado.valido, 0); // the busy byte
    EXPECT_EQ(l->GetEjecutorScript()->poste, &farola) << "the pole to take, by its token";
    ASSERT_NE(l->GetArmaEnMano(), nullptr);
    EXPECT_EQ(l->GetArmaEnMano()->compor, l.get());
    EXPECT_EQ(l->GetArmaEnMano()->tipoPedido, 4);
    EXPECT_EQ(l->GetArmaEnMano()->tipoActual, 1);
    if (conReproductor) {
        ASSERT_NE(l->GetReproductorAnim(), nullptr);
        EXPECT_EQ(l->GetReproductorAnim()->framesRestantes, 17);
    }

    // Actions in order, each with the loaded unit; the current one found by its code is the first.
    std::vector<int32_t> codigos;
    for (NodoLista* n = l->acciones.GetPrimerNodo(); n; n = l->acciones.GetSiguiente(n)) {
        AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n);
        codigos.push_back(a->GetCodigo());
        EXPECT_EQ(a->compor, l.get());
        EXPECT_EQ(a->bicho, &comando);
    }
    EXPECT_EQ(codigos, (std::vector<int32_t>{1, 33, 1}));
    EXPECT_EQ(l->accionActual, l->acciones.GetPrimero());

    // Saved again: the same bytes but for the current action, which now is the first of its code.
    l->accionActual = l->acciones.GetUltimo();
    EXPECT_EQ(Graba(*l), bytes);
    l->QuitaBicho();
}

TEST_F(GrabacionUsuarioPrueba, SinAccionesYOrdenDeTipoDesconocido) {
    auto u = Equipada();
    u->accionActual = nullptr;
    AccionUsuario* a = nullptr;
    while (u->acciones.PopPrimero(&a)) RegistroAU::Destruye(a);
    delete u->paracaidas;
    u->paracaidas = nullptr;
    u->ordenPendiente.tipo = 400;
    const std::vector<uint8_t> bytes = Graba(*u);
    // The world holds one unit at a time: its path tool slot goes with it.
    u->QuitaBicho();
    u.reset();
    int r = 1;
    auto l = Carga(bytes, r);
    ASSERT_EQ(r, 0) << error;
    EXPECT_EQ(l->acciones.GetNumElementos(), 0);
    EXPECT_EQ(l->accionActual, nullptr);
    EXPECT_EQ(l->paracaidas, nullptr);
    // A type without a layout stores only itself and loads as no order.
    EXPECT_EQ(l->ordenPendiente.tipo, 0);
    EXPECT_EQ(l->codigoUltimaOrden, 26);
    l->QuitaBicho();
}

TEST_F(GrabacionUsuarioPrueba, GrabacionCortadaFallaYLiberaLaUnidad) {
    auto u = Equipada();
    const std::vector<uint8_t> bytes = Graba(*u);
    // The world holds one unit at a time: its path tool slot goes with it.
    u->QuitaBicho();
    u.reset();
    for (size_t n = 0; n < bytes.size(); n++) {
        std::vector<uint8_t> corto(bytes.begin(), bytes.begin() + long(n));
        int r = 0;
        auto l = Carga(corto, r);
        ASSERT_EQ(r, 1) << "cut at " << n;
        EXPECT_FALSE(l->IsActivo());
        EXPECT_EQ(l->GetMuerte(), nullptr);
        EXPECT_EQ(l->acciones.GetNumElementos(), 0);
        EXPECT_NE(comando.interfaz, &l->estadoInterfaz);
    }
}

TEST_F(GrabacionUsuarioPrueba, CuentasYCodigosDeAccionMalos) {
    const size_t pos = PosCuentaAcciones();
    auto u = Equipada();
    const std::vector<uint8_t> bytes = Graba(*u);
    // The world holds one unit at a time: its path tool slot goes with it.
    u->QuitaBicho();
    u.reset();
    struct Caso {
        size_t desplazamiento;
        int32_t valor;
    };
    const Caso casos[] = {
        {0, -1}, {0, 0x7fffffff}, {0, 1000000},                             // counts beyond the stream
        {4, 0},  {4, 7},          {4, 24},      {4, 95}, {4, 101}, {4, -1}, // codes without a class
    };
    for (const Caso& c : casos) {
        std::vector<uint8_t> malo = bytes;
        std::memcpy(malo.data() + pos + c.desplazamiento, &c.valor, 4);
        int r = 0;
        auto l = Carga(malo, r);
        EXPECT_EQ(r, 1) << c.desplazamiento << " " << c.valor;
        EXPECT_FALSE(l->IsActivo());
        EXPECT_EQ(l->acciones.GetNumElementos(), 0);
        EXPECT_EQ(l->GetGestorMovimiento(), nullptr);
    }
}

TEST(ReproductorAnim, FormaGuardada) {
    ReproductorAnim a;
    a.Init();
    a.animacion = 4, a.sonido = 2, a.valorSonido = 0.5f, a.framesRestantes = 9, a.estado = 1;
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    ReproductorAnim b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.cargado, 1);
    EXPECT_EQ(b.animacion, 4);
    EXPECT_EQ(b.valorSonido, 0.5f);
    EXPECT_EQ(b.framesRestantes, 9);
    EXPECT_EQ(b.estado, 1);
    // Cut short: unloaded.
    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 1);
    auto rc = Lector(corto);
    ReproductorAnim c;
    EXPECT_EQ(c.Serializa(0, rc.get()), 1);
    EXPECT_EQ(c.cargado, 0);
}
