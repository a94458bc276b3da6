// The interface manager's panels: building them from the mission's INTERFAZ section, activation
// and switching, and the saved "SUPR" part with its damaged forms.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/PanelChusma.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Six entries: ESPIA, an unknown kind, COMANDO in lower case, the crowd, a panel without TOKEN and
// one whose character is not in the mission.
constexpr const char* kInterfazPaneles = "[ .SUBINTERFACES ( ( MOCHILA [ .TOKEN ESPIA ] ) ( RARO [ ] )\n"
                                         "  ( mochila [ .TOKEN COMANDO ] ) ( CHUSMA [ ] ) ( MOCHILA [ ] )\n"
                                         "  ( MOCHILA [ .TOKEN RATERO ] ) ) ]";

class PanelesInterfaz : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        mundoAnterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&comando, &espia});
        RegistroAliados[1].bicho = &comando;
        RegistroAliados[GetIndiceComandoToken("ESPIA")].bicho = &espia;
    }
    void TearDown() override {
        ClearRegistroAliados();
        VaciaBichos(mundo);
        g_Mundo = mundoAnterior;
        PruebaNodosMsb::TearDown();
    }
    void Carga(GestorInterfaz& gi) {
        const NodoMsb* n = Nodo(kInterfazPaneles);
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(gi.Load(n), 0) << gi.GetError();
    }
    SubInterfaz* Panel(GestorInterfaz& gi, size_t i) { return dynamic_cast<SubInterfaz*>(gi.elementos[i].get()); }
    static std::vector<uint8_t> Graba(GestorInterfaz& gi) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(gi.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }

    Mundo mundo;
    Mundo* mundoAnterior = nullptr;
    Bicho comando{"COMANDO"}, espia{"ESPIA"};
};

TEST_F(PanelesInterfaz, CargaLosPanelesEnOrdenDeTeclaYSaltaLoQueNoSirve) {
    GestorInterfaz gi;
    Carga(gi);
    EXPECT_EQ(gi.cargado, 1);
    // The unknown kind is skipped, the panels without TOKEN or character are left out.
    ASSERT_EQ(gi.elementos.size(), 2u);
    EXPECT_STREQ(Panel(gi, 0)->nombre, "COMANDO");
    EXPECT_EQ(Panel(gi, 0)->indice, 3u);
    EXPECT_EQ(Panel(gi, 0)->GetBicho(), &comando);
    EXPECT_STREQ(Panel(gi, 1)->nombre, "ESPIA");
    EXPECT_EQ(Panel(gi, 1)->indice, 1u);
    EXPECT_EQ(gi.FindPanelPorIndice(GetIndiceComandoToken("ESPIA")), Panel(gi, 1));
    EXPECT_EQ(gi.FindElementoPorNombre("espia"), Panel(gi, 1));
    // Every MOCHILA entry keeps its batch; the panels have theirs.
    ASSERT_EQ(gi.GetNumLotes(), 4);
    EXPECT_STREQ(gi.GetLote(0)->token, "ESPIA");
    EXPECT_EQ(Panel(gi, 1)->lote, gi.GetLote(0));
    EXPECT_EQ(Panel(gi, 0)->lote, gi.GetLote(1));
    // The unknown entry still counts for the MULTIPLE panel's index.
    ASSERT_NE(gi.panelMultiple, nullptr);
    EXPECT_EQ(gi.panelMultiple->indice, 7u);
    ASSERT_NE(gi.GetPanelChusma(), nullptr);
    EXPECT_EQ(gi.GetPanelChusma()->indice, 4u);
    const int32_t cursores[] = {1, 11, 25, 14, 14, 19, 2, 21};
    for (int i = 0; i < GestorInterfaz::kNumCursores; i++) EXPECT_EQ(gi.cursores[i], cursores[i]) << i;
    // Shown from the start, the panel groups not yet.
    EXPECT_EQ(gi.mostrado, 1);
    EXPECT_EQ(gi.grupos[4], 1);
    EXPECT_EQ(gi.grupos[3], 0);
    EXPECT_EQ(gi.tipoActivo, GestorInterfaz::kNinguno);
}

TEST_F(PanelesInterfaz, DefinicionesQueFallanLaCarga) {
    const struct {
        const char* nombre;
        const char* texto;
        const char* error;
    } casos[] = {
        {"no SUBINTERFACES", "[ .ELEMENTOS ( ) ]", "SUBINTERFACES"},
        {"two crowd panels", "[ .SUBINTERFACES ( ( CHUSMA [ ] ) ( CHUSMA [ ] ) ) ]", "CHUSMA"},
    };
    for (const auto& c : casos) {
        GestorInterfaz gi;
        Carga(gi);
        EXPECT_NE(gi.Load(Nodo(c.texto)), 0) << c.nombre;
        EXPECT_NE(std::strstr(gi.GetError(), c.error), nullptr) << c.nombre << ": " << gi.GetError();
        EXPECT_EQ(gi.cargado, 0) << c.nombre;
        EXPECT_TRUE(gi.elementos.empty()) << c.nombre;
        EXPECT_EQ(gi.panelMultiple, nullptr) << c.nombre;
    }
    GestorInterfaz gi;
    EXPECT_NE(gi.Load(nullptr), 0);
}

TEST_F(PanelesInterfaz, ActivarCambiarYDesactivar) {
    GestorInterfaz gi;
    Carga(gi);
    SubInterfaz* e = Panel(gi, 1);
    gi.modo = 2;
    gi.SeleccionaPanel(e, false, false);
    EXPECT_EQ(gi.GetPanelActivo(), e);
    EXPECT_EQ(gi.elementoActivo, e);
    EXPECT_EQ(gi.tipoActivo, GestorInterfaz::kMochila);
    EXPECT_EQ(gi.modo, 0);
    EXPECT_EQ(gi.modoAnterior, 2);
    EXPECT_EQ(e->visible, 1);
    EXPECT_EQ(e->visto, 1);
    EXPECT_EQ(gi.recordado, &espia);
    EXPECT_EQ(gi.GetBichoActivo(), &espia);
    for (int g : {3, 5, 6}) EXPECT_EQ(gi.grupos[g], 1) << g;

    gi.panelMultiple->entradas = {&comando, &espia};
    gi.SeleccionaPanel(gi.panelMultiple, false, false);
    EXPECT_EQ(e->visible, 0);
    EXPECT_EQ(gi.tipoActivo, GestorInterfaz::kMultiple);
    EXPECT_EQ(gi.GetBichoActivo(), &comando);

    gi.DesactivaPanel();
    EXPECT_EQ(gi.GetPanelActivo(), nullptr);
    EXPECT_EQ(gi.tipoActivo, GestorInterfaz::kNinguno);
    EXPECT_EQ(gi.recordado, &comando);
    EXPECT_TRUE(gi.panelMultiple->entradas.empty());
    for (int g : {3, 5, 6}) EXPECT_EQ(gi.grupos[g], 0) << g;
    gi.DesactivaPanel();
    EXPECT_EQ(gi.GetBichoActivo(), nullptr);

    // Hiding the interface hides every group; showing it brings the panel groups back with a panel.
    gi.SeleccionaPanel(Panel(gi, 0), false, false);
    gi.ToggleInterfaz();
    for (int g : {3, 4, 5, 6}) EXPECT_EQ(gi.grupos[g], 0) << g;
    gi.ToggleInterfaz();
    for (int g : {3, 4, 5, 6}) EXPECT_EQ(gi.grupos[g], 1) << g;
}

// The MULTIPLE panel's upkeep each tick: a character put out of action leaves it, and the survivor's
// own panel is active after that one tick; a crowd member goes to the crowd panel; none left closes it.
TEST_F(PanelesInterfaz, MultipleSeReduceAlSuperviviente) {
    GestorInterfaz gi;
    Carga(gi);
    gi.panelMultiple->PonBichos({&comando, &espia});
    gi.SeleccionaPanel(gi.panelMultiple, false, false);
    ASSERT_EQ(gi.tipoActivo, GestorInterfaz::kMultiple);
    gi.Update();
    EXPECT_EQ(gi.tipoActivo, GestorInterfaz::kMultiple);
    espia.flagsEstado |= 0x01;
    gi.Update();
    EXPECT_EQ(gi.GetPanelActivo(), gi.FindElementoDeBicho(&comando));
    espia.flagsEstado = 0;

    Bicho chusma("CHUSMA");
    gi.panelMultiple->PonBichos({&chusma, &espia});
    gi.SeleccionaPanel(gi.panelMultiple, false, false);
    espia.flagsEstado |= 0x20;
    gi.Update();
    EXPECT_EQ(gi.GetPanelActivo(), gi.GetPanelChusma());
    EXPECT_EQ(gi.GetPanelChusma()->GetBicho(), &chusma);
    gi.DesactivaPanel();

    gi.panelMultiple->PonBichos({&espia, &comando});
    gi.SeleccionaPanel(gi.panelMultiple, false, false);
    comando.flagsEstado |= 0x01;
    gi.Update();
    EXPECT_EQ(gi.GetPanelActivo(), nullptr);
    espia.flagsEstado = comando.flagsEstado = 0;
}

// The simulation's multiple-selection query, answered by the installed interface: true only while
// the MULTIPLE panel is the active one; false with no interface or once it is gone.
TEST_F(PanelesInterfaz, ConsultaDeSeleccionMultiple) {
    EXPECT_FALSE(IsSeleccionMultipleInterfaz());
    {
        GestorInterfaz gi;
        Carga(gi);
        SetConsultasInterfaz(&gi);
        EXPECT_FALSE(IsSeleccionMultipleInterfaz());
        gi.SeleccionaPanel(Panel(gi, 0), false, false);
        EXPECT_FALSE(IsSeleccionMultipleInterfaz());
        gi.panelMultiple->entradas = {&comando, &espia};
        gi.SeleccionaPanel(gi.panelMultiple, false, false);
        EXPECT_TRUE(IsSeleccionMultipleInterfaz());
        gi.SeleccionaPanel(gi.GetPanelChusma(), false, false);
        EXPECT_FALSE(IsSeleccionMultipleInterfaz());
        gi.SeleccionaPanel(gi.panelMultiple, false, false);
        gi.DesactivaPanel();
        EXPECT_FALSE(IsSeleccionMultipleInterfaz());
        gi.SeleccionaPanel(gi.panelMultiple, false, false);
        ASSERT_TRUE(IsSeleccionMultipleInterfaz());
    }
    EXPECT_EQ(GetConsultasInterfaz(), nullptr);
    EXPECT_FALSE(IsSeleccionMultipleInterfaz());
}

// Keyboard driving is marked on the character's own panel; the MULTIPLE panel, while it is current
// and lists the character, checks its own driver instead; a character the local player may not
// control gets no mark.
TEST_F(PanelesInterfaz, ControlPorTecladoMarcaElPanelDelPersonaje) {
    GestorInterfaz gi;
    Carga(gi);
    SetConsultasInterfaz(&gi);
    auto* propio = dynamic_cast<SubInterfaz*>(gi.FindElementoDeBicho(&comando));
    ASSERT_NE(propio, nullptr);
    EmpiezaControlTecladoInterfaz(&comando);
    EXPECT_EQ(propio->teclado, 1);
    TerminaControlTecladoInterfaz(&comando);
    EXPECT_EQ(propio->teclado, 0);

    // The MULTIPLE panel chooses its driver itself: none while a selected character is on foot,
    // then, checked again once both are aboard, the last one seated.
    Bicho jeep{"JEEP"};
    Habitaculo h;
    h.cargado = 1;
    h.capacidades = 0x101;
    for (Bicho* b : {&comando, &espia}) {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = b;
        o->sentado = b == &comando;
        h.ocupantes.push_back(std::move(o));
    }
    jeep.habitaculo = &h;
    comando.dentroDe = &jeep;
    gi.panelMultiple->entradas = {&comando, &espia};
    gi.SeleccionaPanel(gi.panelMultiple, false, false);
    EmpiezaControlTecladoInterfaz(&comando);
    EXPECT_EQ(gi.panelMultiple->teclado, 0);
    EXPECT_EQ(propio->teclado, 0);
    espia.dentroDe = &jeep;
    ActualizaControlTecladoInterfaz();
    EXPECT_EQ(gi.panelMultiple->teclado, 1);
    EXPECT_EQ(gi.panelMultiple->conductor, &comando);
    EXPECT_EQ(propio->teclado, 0);
    TerminaControlTecladoInterfaz(&comando);
    EXPECT_EQ(gi.panelMultiple->teclado, 0);
    comando.dentroDe = espia.dentroDe = nullptr;
    jeep.habitaculo = nullptr;
    gi.panelMultiple->entradas = {&comando};
    // Not listed there: its own panel carries the mark.
    EmpiezaControlTecladoInterfaz(&espia);
    EXPECT_EQ(gi.panelMultiple->teclado, 0);
    TerminaControlTecladoInterfaz(&espia);

    const EstadoPartida antes = GetEstadoPartida();
    GetEstadoPartida().personajesControlables = 0;
    gi.DesactivaPanel();
    EmpiezaControlTecladoInterfaz(&comando);
    EXPECT_EQ(propio->teclado, 0);
    GetEstadoPartida() = antes;
    SetConsultasInterfaz(nullptr);
}

TEST_F(PanelesInterfaz, LaTeclaNueveEsElPerroSiEstaYSiNoRaruvu) {
    Bicho vaziri{"VAZIRI"}, raruvu{"RARUVU"};
    const int32_t iv = GetIndiceComandoToken("VAZIRI"), ir = GetIndiceComandoToken("RARUVU");
    RegistroAliados[ir].bicho = &raruvu;
    EXPECT_STREQ(GestorInterfaz::GetTokenComandoDeTecla('9'), "RARUVU");
    RegistroAliados[iv].bicho = &vaziri;
    EXPECT_STREQ(GestorInterfaz::GetTokenComandoDeTecla('9'), "VAZIRI");
    EXPECT_STREQ(GestorInterfaz::GetTokenComandoDeTecla('1'), "COMANDO");
    EXPECT_STREQ(GestorInterfaz::GetTokenComandoDeTecla('6'), "ESPIA");
    for (char c : {'2', '0', 'a'}) EXPECT_EQ(GestorInterfaz::GetTokenComandoDeTecla(c), nullptr) << c;
}

TEST_F(PanelesInterfaz, SeleccionPorTecla) {
    GestorInterfaz gi;
    Carga(gi);
    SubInterfaz* c = Panel(gi, 0);
    SubInterfaz* e = Panel(gi, 1);
    // A key without a panel changes nothing.
    gi.SeleccionaPorTecla('8', false);
    EXPECT_EQ(gi.GetPanelActivo(), nullptr);
    gi.SeleccionaPorTecla('1', true);
    EXPECT_EQ(gi.GetPanelActivo(), c);
    // Adding the other forms a MULTIPLE selection; its own key again takes it out.
    gi.SeleccionaPorTecla('6', true);
    EXPECT_EQ(gi.tipoActivo, GestorInterfaz::kMultiple);
    EXPECT_EQ(gi.panelMultiple->entradas, (std::vector<Bicho*>{&comando, &espia}));
    gi.SeleccionaPorTecla('6', true);
    EXPECT_EQ(gi.GetPanelActivo(), c);
    gi.SeleccionaPorTecla('1', true);
    EXPECT_EQ(gi.GetPanelActivo(), nullptr);
    gi.SeleccionaPorTecla('6', false);
    EXPECT_EQ(gi.GetPanelActivo(), e);
    gi.SeleccionaPorTecla('1', false);
    EXPECT_EQ(gi.GetPanelActivo(), c);
    EXPECT_EQ(e->visible, 0);
    // Out of action, a character is not selected at a harder difficulty.
    gi.Deselecciona();
    espia.flagsEstado |= 0x01;
    const int32_t dificultad = GetEstadoPartida().dificultad;
    GetEstadoPartida().dificultad = 1;
    gi.SeleccionaPorTecla('6', false);
    EXPECT_EQ(gi.GetPanelActivo(), nullptr);
    GetEstadoPartida().dificultad = 0;
    gi.SeleccionaPorTecla('6', false);
    EXPECT_EQ(gi.GetPanelActivo(), e);
    GetEstadoPartida().dificultad = dificultad;
    espia.flagsEstado = 0;
}

TEST_F(PanelesInterfaz, SinCargarLaParteEsUnByte) {
    GestorInterfaz gi;
    const std::vector<uint8_t> bytes = Graba(gi);
    ASSERT_EQ(bytes, std::vector<uint8_t>{0});
    GestorInterfaz otra;
    Carga(otra);
    EXPECT_EQ(otra.Serializa(0, Lector(bytes).get()), 0);
    EXPECT_EQ(otra.cargado, 0);
    EXPECT_TRUE(otra.elementos.empty());
}

// Bytes up to the panel count: loaded, tag, four words, seven bytes, 37 bytes of cursors, three
// bytes, the random presence word and its block, the element count, rows 9 to 12 and the items
// panel's block.
size_t OffsetItems() {
    Aleatorio a;
    a.SetSemillaNombre("X");
    StreamGrabacionEscritura w(64, 64);
    a.Serializa(1, &w);
    return 1 + 4 + 16 + 7 + 37 + 3 + 4 + size_t(w.GetTamano()) + 4 + 4 + 1 + 4 + 4;
}
size_t OffsetNumPaneles() { return OffsetItems() + 52 + 8632; }

TEST_F(PanelesInterfaz, LaParteGuardadaVuelveIgual) {
    GestorInterfaz gi;
    Carga(gi);
    gi.SeleccionaPanel(Panel(gi, 1), false, false);
    gi.modo = 3;
    gi.cursores[5] = 20;
    gi.cuentaMarca = 17;
    gi.cursorChusma = 5;
    gi.anotado = &comando;
    gi.camaraFijada = 1;
    gi.aleatorio->Next();
    Orden o;
    o.tipo = 1;
    gi.GetLote(1)->Add(&o);
    gi.GetLote(1)->Reproduce();
    const std::vector<uint8_t> bytes = Graba(gi);

    GestorInterfaz otra;
    auto r = Lector(bytes);
    ASSERT_EQ(otra.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(otra.cargado, 1);
    ASSERT_EQ(otra.elementos.size(), 2u);
    EXPECT_STREQ(Panel(otra, 1)->nombre, "ESPIA");
    EXPECT_EQ(Panel(otra, 1)->GetBicho(), &espia);
    EXPECT_EQ(otra.GetPanelActivo(), Panel(otra, 1));
    EXPECT_EQ(otra.tipoActivo, GestorInterfaz::kMochila);
    EXPECT_EQ(otra.modo, 3);
    EXPECT_EQ(otra.cursores[5], 20);
    EXPECT_EQ(otra.cuentaMarca, 17);
    EXPECT_EQ(otra.cursorChusma, 5);
    EXPECT_EQ(otra.anotado, &comando);
    EXPECT_EQ(otra.recordado, &espia);
    EXPECT_EQ(otra.camaraFijada, 1);
    ASSERT_EQ(otra.GetNumLotes(), 4);
    EXPECT_EQ(otra.GetLote(1)->GetNumOrdenes(), 1);
    EXPECT_TRUE(otra.GetLote(1)->IsReproduciendo());
    EXPECT_EQ(Panel(otra, 0)->lote, otra.GetLote(1));
    ASSERT_NE(otra.panelMultiple, nullptr);
    EXPECT_EQ(otra.panelMultiple->indice, 7u);
    // Saved again, the same bytes; the generator goes on where it was.
    EXPECT_EQ(Graba(otra), bytes);
    // The items panel's block, all zero here, is kept as it was read for the next items panel.
    std::vector<uint8_t> conEleccion = bytes;
    const int32_t abierto = 75, elegido = 4;
    std::memcpy(&conEleccion[OffsetItems() + 3 * 4], &abierto, 4);
    std::memcpy(&conEleccion[OffsetItems() + 52 + (3 * 166 + 75) * 4], &elegido, 4);
    GestorInterfaz tercera;
    auto r3 = Lector(conEleccion);
    ASSERT_EQ(tercera.Serializa(0, r3.get()), 0) << r3->GetError();
    EXPECT_EQ(Graba(tercera), conEleccion);
    EXPECT_EQ(otra.aleatorio->Next(), gi.aleatorio->Next());
}

TEST_F(PanelesInterfaz, PartesDanadasFallanLaCarga) {
    GestorInterfaz gi;
    Carga(gi);
    gi.SeleccionaPanel(Panel(gi, 1), false, false);
    const std::vector<uint8_t> buenos = Graba(gi);
    const size_t numPaneles = OffsetNumPaneles();
    ASSERT_EQ(buenos[numPaneles], 2);
    // Two character panel blocks, the MULTIPLE and CHUSMA presence words and blocks, the active
    // presence word.
    size_t bloquesMochila = 0;
    for (size_t i = 0; i < 2; ++i) {
        StreamGrabacionEscritura w(256, 256);
        ASSERT_EQ(Panel(gi, i)->Serializa(1, &w), 0);
        bloquesMochila += size_t(w.GetTamano());
    }
    StreamGrabacionEscritura wm(256, 256);
    ASSERT_EQ(gi.panelMultiple->Serializa(1, &wm), 0);
    StreamGrabacionEscritura wc(256, 256);
    ASSERT_EQ(gi.GetPanelChusma()->Serializa(1, &wc), 0);
    const size_t nombreActivo =
        numPaneles + 4 + bloquesMochila + (4 + size_t(wm.GetTamano())) + (4 + size_t(wc.GetTamano())) + 4;
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(&buenos[nombreActivo])), "ESPIA");

    auto pon32 = [](std::vector<uint8_t>& b, size_t i, uint32_t v) { std::memcpy(&b[i], &v, 4); };
    const struct {
        const char* nombre;
        void (*dana)(std::vector<uint8_t>&, size_t, size_t, decltype(pon32)&);
    } casos[] = {
        {"first tag", [](auto& b, size_t, size_t, auto&) { b[1] = 'X'; }},
        {"closing tag", [](auto& b, size_t, size_t, auto&) { b.back() = 'X'; }},
        {"bad mode", [](auto& b, size_t, size_t, auto& p) { p(b, 9, 7); }},
        {"negative panel count", [](auto& b, size_t n, size_t, auto& p) { p(b, n, 0xffffffffu); }},
        {"more panels than the squad", [](auto& b, size_t n, size_t, auto& p) { p(b, n, 11); }},
        {"more panels than bytes", [](auto& b, size_t n, size_t, auto& p) { p(b, n, 9); }},
        {"unknown active name", [](auto& b, size_t, size_t a, auto&) { b[a] = 'Q'; }},
        {"unterminated active name",
         [](auto& b, size_t, size_t a, auto&) { std::memset(&b[a], 'E', GestorInterfaz::kLargoNombrePanel); }},
        {"truncated", [](auto& b, size_t, size_t, auto&) { b.resize(b.size() - 5); }},
        {"cut in the panels", [](auto& b, size_t n, size_t, auto&) { b.resize(n + 30); }},
        {"open MULTI past the elements", [](auto& b, size_t, size_t, auto& p) { p(b, OffsetItems() + 4, 166); }},
        {"negative MULTI choice", [](auto& b, size_t n, size_t, auto& p) { p(b, n - 4, 0xffffffffu); }},
        {"cut in the items panel", [](auto& b, size_t, size_t, auto&) { b.resize(OffsetItems() + 100); }},
    };
    for (const auto& c : casos) {
        std::vector<uint8_t> b = buenos;
        c.dana(b, numPaneles, nombreActivo, pon32);
        GestorInterfaz otra;
        Carga(otra);
        auto r = Lector(b);
        EXPECT_EQ(otra.Serializa(0, r.get()), 1) << c.nombre;
        EXPECT_TRUE(r->HayError()) << c.nombre;
        EXPECT_EQ(otra.cargado, 0) << c.nombre;
        EXPECT_EQ(otra.GetPanelActivo(), nullptr) << c.nombre;
        EXPECT_TRUE(otra.elementos.empty()) << c.nombre;
    }
}

} // namespace
