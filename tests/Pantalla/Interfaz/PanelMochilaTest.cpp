// The character panel's item entries: reading its lists, arming and releasing entries by element,
// the right-button and release-flag disarm, the batch buttons, its saved block, the character it
// holds going away and the look offsets.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "PanelMochilaPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Basic items come first, then the others, which fixes the indices used below: 0 crouch, 1 pistol,
// 2 IT_SELECALICHUSMA_S, 3 binoculars. The pistol is written in lower case and must still be
// found.
constexpr const char* kDefinicion = "[ .TOKEN COMANDO .ITEMS_BASICOS ( IT_AGACHARSE_S )\n"
                                    "  .ITEMS ( it_pistola_s IT_SELECALICHUSMA_S IT_PRISMATICOS_S ) ]";

class PanelMochilaItems : public PruebaPanelMochila {
protected:
    PanelMochilaItems() : PruebaPanelMochila(kDefinicion) {}
    // Reading also empties the batch, so each call returns just the orders given since the
    // previous one. It sees them only while modoLote is 1, as the base fixture leaves it; in mode
    // 0 they go to the character instead.
    std::vector<int32_t> Ordenes() {
        std::vector<int32_t> t;
        for (IteradorLista<Orden*> it(lote.ordenes); !it.IsFin(); it.Next()) t.push_back(it.Get()->tipo);
        lote.VaciaOrdenes();
        return t;
    }
    // Stands for a click on the panel element with that name, which is the element's name and not
    // the item's.
    void Elemento(const char* nombre) { panel.OnElemento(GetIdElemento(nombre)); }
};

int32_t T(const char* n) { return GetTipoOrdenDeNombre(n); }

} // namespace

TEST_F(PanelMochilaItems, LeeSusListasYFallaConUnNombreDesconocido) {
    ASSERT_EQ(panel.items.size(), 4u);
    const char* nombres[] = {"IT_AGACHARSE_S", "IT_PISTOLA_S", "IT_SELECALICHUSMA_S", "IT_PRISMATICOS_S"};
    for (size_t i = 0; i < 4; ++i) EXPECT_STREQ(panel.items[i]->nombre, nombres[i]);
    EXPECT_EQ(panel.GetListaItems(), &panel.items);

    // TOKEN is required while both lists are optional. One name that can't be read fails the whole
    // Init, and entries read before it are discarded too: IT_CUCHILLO_S does not survive the
    // failure of the name after it.
    struct Caso {
        const char* definicion;
        int resultado;
        size_t items;
    } casos[] = {
        {"[ .TOKEN COMANDO ]", 0, 0},
        {"[ .TOKEN COMANDO .ITEMS ( IT_CUCHILLO_S IT_RIFLE_S ) ]", 0, 2},
        {"[ .TOKEN COMANDO .ITEMS ( IT_CUCHILLO_S IT_LEVANTARSE_M ) ]", 1, 0},
        {"[ .TOKEN COMANDO .ITEMS_BASICOS ( IT_NADA_S ) .ITEMS ( IT_RIFLE_S ) ]", 1, 0},
        {"[ .ITEMS ( IT_RIFLE_S ) ]", 1, 0},
    };
    for (const Caso& c : casos) {
        PanelMochila p;
        EXPECT_EQ(p.Init(2, Nodo(c.definicion)), c.resultado) << c.definicion;
        EXPECT_EQ(p.items.size(), c.items) << c.definicion;
        EXPECT_EQ(p.puesto, c.resultado == 0) << c.definicion;
    }
}

TEST_F(PanelMochilaItems, ArmaLaEntradaPulsadaYLaSueltaAlCambiar) {
    AccionNombrada* pistola = panel.items[1].get();
    // Action 1 is what the panel falls back to with nothing armed; the armed pistol changes it to
    // 6.
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(1));
    Elemento("PISTOLA");
    EXPECT_EQ(panel.GetItemArmado(), pistola);
    EXPECT_EQ(panel.armado, 1);
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(6));
    EXPECT_EQ(Ordenes(), std::vector<int32_t>{T("V_DESENFUNDA_PISTOLA")});
    // The armed element again: nothing.
    Elemento("PISTOLA");
    EXPECT_EQ(panel.GetItemArmado(), pistola);
    EXPECT_TRUE(Ordenes().empty());
    // Crouching gives its order at once: the pistol is holstered and nothing stays armed.
    Elemento("AGACHARSE");
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
    EXPECT_EQ(panel.armado, 0);
    EXPECT_EQ(pistola->pulsada, 0);
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(1));
    // The order of the two matters: the old entry is released first, giving its holster order, and
    // only then does the new one give its own.
    EXPECT_EQ(Ordenes(), (std::vector<int32_t>{T("V_ENFUNDA_ARMA"), T("V_AGACHATE")}));
    // An entry whose action the table lacks is never armed.
    Elemento("PRISMATICOS");
    ASSERT_EQ(panel.GetItemArmado(), panel.items[3].get());
    // SELECCIONAR belongs to items[2]. Its click still releases the binoculars, which give their
    // put-away order, but nothing takes their place and the action returns to 1.
    Elemento("SELECCIONAR");
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
    EXPECT_EQ(panel.items[2]->pulsada, 0);
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(1));
    EXPECT_EQ(Ordenes(), std::vector<int32_t>{T("V_GUARDA_PRISMATICOS")});
}

TEST_F(PanelMochilaItems, UnaEntradaSoltadaEntretantoSeOlvida) {
    Elemento("PISTOLA");
    panel.Update();
    EXPECT_NE(panel.GetItemArmado(), nullptr);
    // The entry is released behind the panel's back. GetItemArmado would go on returning it if
    // Update did not check pulsada on each tick.
    panel.items[1]->pulsada = 0;
    panel.Update();
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
    EXPECT_EQ(panel.armado, 0);
}

TEST_F(PanelMochilaItems, ElBotonDerechoYLaBanderaDeSoltarDesarman) {
    EventoInput evento;
    evento.tipo = MensajeRaton::kDerechoSoltado;
    MensajeRaton m;
    m.evento = &evento;
    // A right-button release disarms only without modifiers and outside physical states 8, 9 and
    // 10. States 1 and 11 let it through; state 1 with modifier 1 does not.
    struct Caso {
        uint32_t estadoFisico;
        uint32_t modificadores;
        bool desarma;
    } casos[] = {{1, 0, true}, {9, 0, false}, {8, 0, false}, {10, 0, false}, {1, 1, false}, {11, 0, true}};
    for (const Caso& c : casos) {
        comando.tipoMotor = 1;
        Elemento("PISTOLA");
        ASSERT_NE(panel.GetItemArmado(), nullptr);
        Ordenes();
        // The state changes only after arming, so each round arms under the same conditions and
        // the case affects the right button alone.
        comando.tipoMotor = c.estadoFisico;
        m.modificadores = c.modificadores;
        panel.OnRaton(m);
        EXPECT_EQ(panel.GetItemArmado() == nullptr, c.desarma) << c.estadoFisico << " " << c.modificadores;
        // A disarm gives one order, the pistol's release; a refused click gives none.
        EXPECT_EQ(Ordenes().size(), c.desarma ? 1u : 0u) << c.estadoFisico;
        // Where the click was refused the pistol is still armed, and pressing it again would do
        // nothing. Crouching releases it so the next round can arm it afresh, and the orders this
        // leaves behind are discarded.
        Elemento("AGACHARSE");
        Ordenes();
    }

    // A recording batch keeps the order and the entry stays armed; without it the entry is released.
    comando.tipoMotor = 1;
    Elemento("PISTOLA");
    Orden dispara;
    dispara.tipo = 20;
    // The second argument asks for the entry to be released after the order. While recording it
    // has no effect; in mode 0 the entry is released with 1 and kept with 0.
    panel.OnOrden(dispara, 1);
    EXPECT_NE(panel.GetItemArmado(), nullptr);
    EXPECT_EQ(Ordenes(), (std::vector<int32_t>{T("V_DESENFUNDA_PISTOLA"), 20}));
    panel.modoLote = 0;
    panel.OnOrden(dispara, 0);
    EXPECT_NE(panel.GetItemArmado(), nullptr);
    panel.OnOrden(dispara, 1);
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
    EXPECT_TRUE(Ordenes().empty()) << "given to the character, not kept";
}

TEST_F(PanelMochilaItems, LosBotonesDelLote) {
    panel.modoLote = 0;
    const int32_t rec = GetIdElemento("RECBATCH"), play = GetIdElemento("PLAYBATCH");
    // modoLote is 0 at rest, 1 recording and 2 playing. Record pressed while playing goes to mode
    // 0 but leaves the batch running, and play then returns to 2. Play pressed while recording
    // only ends the recording and starts nothing.
    struct Paso {
        int32_t elemento;
        int32_t modo;
        bool reproduciendo;
    } pasos[] = {{rec, 1, false}, {rec, 0, false},  {play, 2, true}, {rec, 0, true},
                 {play, 2, true}, {play, 0, false}, {rec, 1, false}, {play, 0, false}};
    for (const Paso& p : pasos) {
        panel.OnElemento(p.elemento);
        EXPECT_EQ(panel.modoLote, p.modo) << p.elemento;
        EXPECT_EQ(lote.IsReproduciendo(), p.reproduciendo) << p.elemento;
    }
    // Another element's click releases the armed entry.
    Elemento("PISTOLA");
    panel.OnElemento(rec);
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
}

namespace {

// The saved block around a world that holds the character.
class PanelMochilaGuardado : public PanelMochilaItems {
protected:
    // The saved character is a reference that is looked up again in g_Mundo when loading, so the
    // world must be the current one and must hold comando.
    void SetUp() override {
        PanelMochilaItems::SetUp();
        mundoAnterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&comando});
    }
    // Undoes SetUp backwards: the world is emptied and the global restored before the base fixture
    // takes down the panel's surroundings.
    void TearDown() override {
        VaciaBichos(mundo);
        g_Mundo = mundoAnterior;
        PanelMochilaItems::TearDown();
    }
    static std::vector<uint8_t> Graba(PanelMochila& p) {
        StreamGrabacionEscritura w(512, 512);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
        // used in a function that returns one.
        EXPECT_EQ(p.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    // Bytes before the 36-byte block: common block, batch mode, the character reference, two rows.
    size_t InicioBloque36() {
        // The reference's length is measured by writing one to a scratch stream; the other parts
        // have fixed sizes. The result holds only for a panel whose character is comando.
        StreamGrabacionEscritura w(64, 64);
        Bicho* b = &comando;
        EXPECT_EQ(SerializaRefBicho(1, b, &w), 0);
        return size_t(SubInterfaz::kBytesBloqueComun) + 4 + size_t(w.GetTamano()) + 8;
    }
    // Copies byte by byte because the offset need not be aligned. The caller must make sure that
    // four bytes exist from i onwards.
    static void Pon32(std::vector<uint8_t>& b, size_t i, uint32_t v) { std::memcpy(&b[i], &v, 4); }

    Mundo mundo;
    Mundo* mundoAnterior = nullptr;
};

// The fixed tail: two angles, follow and zoom bytes, zoom viewer, followed scenario, 12 bytes.
constexpr size_t kCola = 8 + 1 + 1 + 4 + 4 + 12;

TEST_F(PanelMochilaGuardado, ElBloqueVuelveIgualConLaEntradaArmada) {
    panel.modoLote = 0;
    Elemento("PISTOLA");
    ASSERT_EQ(panel.GetItemArmado(), panel.items[1].get());
    EXPECT_EQ(panel.filaArma, 1);
    EXPECT_EQ(panel.filaPistola, 1);
    // The fields get mostly different values, so that two of them swapped in the saved block would
    // show up.
    panel.miraX = -224, panel.miraY = 39;
    panel.cuentaEvento = 12, panel.idEvento = 4, panel.eventoActivo = 1;
    panel.angulos[0] = 90.5f, panel.angulos[1] = 40.0f;
    panel.seguimientoArmado = 0, panel.zoomado = 1, panel.visorZoom = 3, panel.escenarioSeguido = 2;
    panel.retardado = 1, panel.cuentaRetardo = 5, panel.escenarioRetardo = 6;
    panel.cursorAccion = 7;
    const std::vector<uint8_t> bytes = Graba(panel);
    const size_t b36 = InicioBloque36();
    int32_t v[8];
    std::memcpy(v, &bytes[b36], sizeof v);
    // The eight integers take 32 of the 36 bytes. The first is the allied index and the last four
    // are the look offsets, the event's count and its id; a flag byte and three zeros fill the
    // rest.
    EXPECT_EQ((std::vector<int32_t>(v, v + 8)), (std::vector<int32_t>{1, 7, 0, 6, -224, 39, 12, 4}));
    EXPECT_EQ((std::vector<uint8_t>(&bytes[b36 + 32], &bytes[b36 + 36])), (std::vector<uint8_t>{1, 0, 0, 0}));

    PanelMochila q;
    auto r = Lector(bytes);
    // q had no Init: the load itself rebuilds the entries from their saved ids and finds the
    // character in the world.
    ASSERT_EQ(q.Serializa(0, r.get()), 0) << r->GetError();
    // Nothing may be left over: the load has to consume exactly what the save wrote, or whatever
    // follows in a saved game would be read out of step.
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(q.GetBicho(), &comando);
    EXPECT_EQ(q.GetIndiceComando(), 1);
    ASSERT_EQ(q.items.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(q.items[i]->nombre, panel.items[i]->nombre);
        EXPECT_EQ(q.items[i]->pulsada, panel.items[i]->pulsada);
    }
    // The armed entry is saved as an id and must come back as a pointer into q's own list, not
    // into the list of the panel that was saved.
    EXPECT_EQ(q.GetItemArmado(), q.items[1].get());
    EXPECT_EQ(q.armado, 1);
    EXPECT_EQ(q.GetAccion(), GetAccionInterfaz(6));
    EXPECT_EQ(q.miraX, -224);
    EXPECT_EQ(q.idEvento, 4);
    EXPECT_EQ(q.angulos[0], 90.5f);
    EXPECT_EQ(q.visorZoom, 3);
    EXPECT_EQ(q.escenarioRetardo, 6);
    // Saving the loaded panel again must give the same bytes, which also covers the saved fields
    // not compared one by one above.
    EXPECT_EQ(Graba(q), bytes);
    // The loaded entry releases as it was armed.
    q.OnElemento(GetIdElemento("AGACHARSE"));
    EXPECT_EQ(q.GetItemArmado(), nullptr);
    EXPECT_EQ(q.items[1]->pulsada, 0);
}

TEST_F(PanelMochilaGuardado, FormasCortasYBytesReservados) {
    // A panel not set is one byte; an invalid entry is its item id and one byte.
    PanelMochila vacio;
    EXPECT_EQ(Graba(vacio), std::vector<uint8_t>{0});
    const size_t lleno = Graba(panel).size();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(panel.items[3]->Serializa(1, &w), 0);
    const size_t bloqueEntrada = size_t(w.GetTamano());
    panel.items[3]->Libera();
    std::vector<uint8_t> b = Graba(panel);
    // The item id is written in both forms and cancels out, so the difference is the entry's own
    // block, replaced by a single byte.
    EXPECT_EQ(b.size(), lleno - bloqueEntrada + 1);

    // Both sets of reserved bytes are ignored on load; the invalid entry comes back invalid.
    const size_t b36 = InicioBloque36();
    // Offsets 33 and 35 lie behind the flag byte at 32 in the 36-byte block; the other two fall in
    // the 12 bytes that end the tail.
    b[b36 + 33] = 0xAB, b[b36 + 35] = 0xCD;
    b[b.size() - 11] = 0xEF, b[b.size() - 9] = 0x12;
    PanelMochila q;
    auto r = Lector(b);
    ASSERT_EQ(q.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_EQ(q.items.size(), 4u);
    EXPECT_EQ(q.items[3]->valida, 0);
    EXPECT_EQ(q.items[2]->valida, 1);
    // Saving writes zeros in the reserved bytes, so the junk is cleared before comparing. Going
    // byte by byte makes a failure name its offset.
    b[b36 + 33] = 0, b[b36 + 35] = 0;
    b[b.size() - 11] = 0, b[b.size() - 9] = 0;
    const std::vector<uint8_t> otra = Graba(q);
    ASSERT_EQ(otra.size(), b.size());
    for (size_t i = 0; i < b.size(); ++i) EXPECT_EQ(otra[i], b[i]) << i;
}

TEST_F(PanelMochilaGuardado, UnIdDesconocidoSeSaltaYLaAccionNulaNoSeArma) {
    const std::vector<uint8_t> buenos = Graba(panel);
    const size_t items = InicioBloque36() + 36;
    // One more entry whose item id no row has, ahead of the others: it is skipped.
    std::vector<uint8_t> b = buenos;
    // Raises the count from 4 to 5 and puts id 13 right behind it, with no entry block. Skipping
    // must consume just those four bytes; otherwise the four real entries would be read from the
    // wrong place.
    Pon32(b, items, 5);
    b.insert(b.begin() + std::ptrdiff_t(items + 4), {13, 0, 0, 0});
    PanelMochila q;
    auto r = Lector(b);
    ASSERT_EQ(q.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(q.items.size(), 4u);
    EXPECT_EQ(r->GetRestante(), 0);

    // The armed id of the entry without an action in the table: the default action stays.
    b = buenos;
    // The armed flag is the last word before the tail. The tail is 30 bytes, so the flag sits 34
    // bytes from the end. With nothing armed it is 0 and no id follows.
    const size_t armado = b.size() - kCola - 4;
    ASSERT_EQ(b[armado], 0);
    Pon32(b, armado, 1);
    // A flag of 1 must be followed by the armed id, so four bytes are inserted for it before the
    // tail.
    b.insert(b.begin() + std::ptrdiff_t(armado + 4), 4, 0);
    Pon32(b, armado + 4, uint32_t(panel.items[2]->id));
    PanelMochila s;
    r = Lector(b);
    ASSERT_EQ(s.Serializa(0, r.get()), 0) << r->GetError();
    // The load succeeds, but an entry without an action can't be armed from a save any more than
    // by a click.
    EXPECT_EQ(s.GetItemArmado(), nullptr);
    EXPECT_EQ(s.armado, 0);
    EXPECT_EQ(s.GetAccion(), GetAccionInterfaz(1));
}

TEST_F(PanelMochilaGuardado, UnBloqueDanadoFallaYSueltaElPanel) {
    const std::vector<uint8_t> buenos = Graba(panel);
    const size_t b36 = InicioBloque36(), items = b36 + 36, filas = b36 - 8;
    const size_t modo = size_t(SubInterfaz::kBytesBloqueComun);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t nanBits;
    std::memcpy(&nanBits, &nan, 4);
    // With largo at 0 the value overwrites four bytes at the offset; otherwise the block is cut to
    // that length and the other two fields are not used. The limits are tried just outside:
    // kNumRegistroAliados is the first index past the register.
    const struct {
        const char* nombre;
        size_t offset;
        uint32_t valor;
        size_t largo; // 0: whole block
    } casos[] = {
        {"bad batch mode", modo, 3, 0},
        {"negative batch mode", modo, 0xffffffffu, 0},
        {"weapon row past the table", filas, 14, 0},
        {"pistol row below -1", filas + 4, 0xfffffffeu, 0},
        {"allied index past the register", b36, uint32_t(kNumRegistroAliados), 0},
        {"negative allied index", b36, 0xffffffffu, 0},
        {"negative item count", items, 0x80000000u, 0},
        {"more items than bytes", items, 1000, 0},
        {"NaN angle", buenos.size() - kCola, nanBits, 0},
        {"cut in the common block", 0, 0, 30},
        {"cut in the reference", 0, 0, modo + 6},
        {"cut in the items", 0, 0, items + 20},
        {"cut in the tail", 0, 0, buenos.size() - 3},
    };
    for (const auto& c : casos) {
        std::vector<uint8_t> b = buenos;
        if (c.largo)
            b.resize(c.largo);
        else
            Pon32(b, c.offset, c.valor);
        PanelMochila q;
        auto r = Lector(b);
        EXPECT_EQ(q.Serializa(0, r.get()), 1) << c.nombre;
        EXPECT_TRUE(r->HayError()) << c.nombre;
        // A failed load must leave nothing half read. The cut in the tail comes after the
        // character and the entries have been read, so the load has to let go of them again.
        EXPECT_EQ(q.puesto, 0) << c.nombre;
        EXPECT_TRUE(q.items.empty()) << c.nombre;
        EXPECT_EQ(q.GetItemArmado(), nullptr) << c.nombre;
        EXPECT_EQ(q.GetBicho(), nullptr) << c.nombre;
    }
}

TEST_F(PanelMochilaGuardado, ElPersonajeQueSeVaSeLeeNulo) {
    auto fugaz = std::make_unique<Bicho>("FUGAZ");
    PanelMochila p;
    ASSERT_EQ(p.Init(2, Nodo("[ .TOKEN FUGAZ .ITEMS ( IT_PISTOLA_S ) ]")), 0);
    // The register has no FUGAZ, so Init finds no character and both holders are set by hand.
    p.bicho = fugaz.get();
    LoteOrdenes l;
    l.bicho = fugaz.get();
    ASSERT_EQ(p.GetBicho(), fugaz.get());
    // Neither holder is told about the destruction, yet both must read null afterwards instead of
    // keeping a dangling pointer.
    fugaz.reset();
    EXPECT_EQ(p.GetBicho(), nullptr);
    EXPECT_EQ(l.bicho, nullptr);
    // Pressing with no character gives no order and saves an empty reference.
    p.OnElemento(GetIdElemento("PISTOLA"));
    const std::vector<uint8_t> b = Graba(p);
    PanelMochila q;
    auto r = Lector(b);
    ASSERT_EQ(q.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(q.GetBicho(), nullptr);
}

TEST_F(PanelMochilaItems, ElEventoDeCamaraTerminaConLasDosCuentas) {
    // The active panel's tick and every panel's tick both count: about half the 75 ticks.
    panel.eventoActivo = 1, panel.cuentaEvento = 75, panel.idEvento = 3;
    int32_t ticks = 0;
    // The bound of 100 ends the loop even if the event never finishes.
    while (panel.eventoActivo && ticks < 100) {
        panel.Update();
        panel.TickEventoCamara();
        ++ticks;
    }
    // Two counts go per round: after 37 rounds 74 are spent and one is left. The 38th round uses
    // it up, and its second tick must not take the count below 0.
    EXPECT_EQ(ticks, 38);
    EXPECT_EQ(panel.idEvento, -1);
    EXPECT_EQ(panel.cuentaEvento, 0);
    // Only the every-panel tick: the full count.
    panel.eventoActivo = 1, panel.cuentaEvento = 75;
    for (ticks = 0; panel.eventoActivo && ticks < 100; ++ticks) panel.TickEventoCamara();
    EXPECT_EQ(ticks, 75);
    // A batch that stopped playing ends playing mode.
    panel.modoLote = 2;
    lote.Reproduce();
    // While the batch is playing, the tick leaves mode 2 alone. Para touches only the batch; the
    // panel learns of it on its next Update.
    panel.Update();
    EXPECT_EQ(panel.modoLote, 2);
    lote.Para();
    panel.Update();
    EXPECT_EQ(panel.modoLote, 0);
}

// Each tick the mouse look's deltas move the look offsets inside their limits, narrower while the
// character looks through a passage; without the look, the unit state or with a clipped drag both
// go back to 0.
TEST_F(PanelMochilaItems, LaMiradaSigueAlRatonDentroDeSusLimites) {
    EstadoInterfazUnidad estado;
    comando.interfaz = &estado;
    supra.focoDrama = 1;
    // Adding this to an offset of 224 does not fit in 32 bits, so the sum has to be limited
    // without overflowing.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // The steps build on one another. From 200, 100 more gives 300, cut to 224; -50 - 100 gives
    // -150, cut to -79. Then 224 - 500 stops at -224 and -79 + 200 at 39. In a passage x runs from
    // 0 to 256 and y stays at 0; on leaving it, 256 - 10 = 246 is cut to 224 again.
    const struct {
        const char* nombre;
        int32_t dx, dy;
        bool paso;
        int32_t x, y;
    } pasos[] = {
        {"inside", 200, -50, false, 200, -50},
        {"past both edges", 100, -100, false, 224, -79},
        {"further right", 1, 0, false, 224, -79},
        {"left and down", -500, 200, false, -224, 39},
        {"through a passage a negative x is 0", 0, 0, true, 0, 0},
        {"through a passage up to 256, y held", 300, 20, true, 256, 0},
        {"out of the passage", -10, -5, false, 224, -5},
        {"the widest deltas", kMax, kMin, false, 224, -79},
        {"the widest deltas back", kMin, kMax, false, -224, 39},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.nombre);
        estado.pasoObservado = p.paso ? &comando : nullptr;
        supra.movimientoRaton[0] = p.dx, supra.movimientoRaton[1] = p.dy;
        panel.Update();
        EXPECT_EQ(panel.miraX, p.x);
        EXPECT_EQ(panel.miraY, p.y);
    }
    estado.pasoObservado = nullptr;
    supra.movimientoRaton[0] = supra.movimientoRaton[1] = 1;
    const struct {
        const char* nombre;
        uint8_t relativo, recortado;
        EstadoInterfazUnidad* interfaz;
    } sinMirada[] = {
        {"no mouse look", 0, 0, &estado}, {"a clipped drag", 1, 1, &estado}, {"no unit state", 1, 0, nullptr}};
    for (const auto& c : sinMirada) {
        SCOPED_TRACE(c.nombre);
        // Starts from offsets other than 0 with deltas of 1, so a panel that merely stopped
        // following would keep 100 and -20, and one still following would reach 101 and -19.
        panel.miraX = 100, panel.miraY = -20;
        supra.focoDrama = c.relativo, supra.rectFoco = c.recortado;
        comando.interfaz = c.interfaz;
        panel.Update();
        EXPECT_EQ(panel.miraX, 0);
        EXPECT_EQ(panel.miraY, 0);
    }
    supra.focoDrama = supra.rectFoco = 0;
    // estado is local to this test while comando belongs to the fixture, so the pointer must be
    // cleared before estado goes.
    comando.interfaz = nullptr;
}

TEST_F(PanelMochilaItems, CursorDesviosYSeguimiento) {
    panel.cursorAccion = 7;
    EXPECT_EQ(panel.GetCursor(), 7);
    // With flag 0x20 set the cursor is 1 whatever the action's own cursor is; clearing the flag
    // brings back 7.
    comando.flagsEstado |= 0x20;
    EXPECT_EQ(panel.GetCursor(), 1);
    comando.flagsEstado &= ~0x20u;

    // Fifths of a degree: 5 to the right turns the view one degree left; 5 up tilts it one degree.
    constexpr int32_t kUnGrado = 11930464;
    // A full turn is 2^32 units, so one degree is 11930464.7, kept here without its fraction. An
    // offset of 450 is 90 degrees, or 2^30 units, which is 90 * 11930464 + 64.
    const struct {
        int32_t mira, giro, inclinacion;
    } casos[] = {
        {0, 0, 0}, {5, -kUnGrado, kUnGrado}, {-5, kUnGrado, -kUnGrado}, {450, -90 * kUnGrado - 64, 90 * kUnGrado + 64}};
    for (const auto& c : casos) {
        panel.miraX = panel.miraY = c.mira;
        // Starts at 1 so that the case with offset 0 proves the value is really written. The
        // method hands back the same variable it was given.
        int32_t d = 1;
        EXPECT_EQ(&panel.GetDesvioGiro(d), &d);
        // The margin of 64 units absorbs rounding and is a tiny fraction of a degree.
        EXPECT_NEAR(d, c.giro, 64) << c.mira;
        panel.GetDesvioInclinacion(d);
        EXPECT_NEAR(d, c.inclinacion, 64) << c.mira;
    }

    EXPECT_EQ(panel.GetAngulosCamara(), panel.angulos);
    EXPECT_EQ(panel.seguimientoArmado, 1);
    panel.SetSeguimiento(0);
    EXPECT_EQ(panel.seguimientoArmado, 0);
    // Forced following depends on the zoom and not on seguimientoArmado: it is false here with
    // following switched off, and becomes true once zoomado is 1 although following is still off.
    EXPECT_FALSE(panel.GetSeguimientoForzado());
    panel.zoomado = 1;
    EXPECT_TRUE(panel.GetSeguimientoForzado());
}

} // namespace
