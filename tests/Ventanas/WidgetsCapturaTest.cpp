// One of each widget drawn onto an 800 x 600 screen, compared pixel for pixel with the stored
// picture tests/utils/referencias/widgets.rle (runs of 16-bit pixels: count, pixel, both
// little-endian 16-bit). KSTV_REGENERA_REFERENCIAS=1 writes the picture anew.
#include "EntornoPopUp.h"
#include "EntornoWidgets.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Ventanas/EditTexto.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_BotonTexto.h"
#include "Ventanas/V_Deslizador.h"
#include "Ventanas/V_ListaItems.h"
#include "Ventanas/V_VentanaArrastrable.h"
#include "Ventanas/V_VentanaPopUp.h"
#include "comun/FicheroMemoria.h"
#include "comun/Proceso.h"

#include <cstdlib>
#include <string>

namespace {

// Builds a window tree under one grey root, feeds it two mouse presses, draws it into an
// off-screen 5:6:5 surface and compares the result with a picture decoded from disk. The widgets
// are put into fixed states before anything is drawn, so each run should give the same pixels.
// Comprime and Descomprime are inverses, and the test uses the first only when it rewrites the
// reference. The pixels are read back after the window manager has gone out of scope.
const std::string kReferencia = std::string(KSTV_DIR_TESTS) + "/utils/referencias/widgets.rle";

class ItemTexto : public V_ItemLista {
public:
    ItemTexto(const char* t, GEFuente* f) : texto(t), fuente(f) { Init(); }
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool sel, bool) override {
        area.DrawTexto(*fuente, x, y + fuente->desplazamientoComun, sel ? 0xFFE0 : 0xFFFF, texto.c_str(),
                       DIBUJO_NORMAL);
    }
    const char* GetTexto() override { return texto.c_str(); }
    int32_t GetMaxLongitud() override { return 16; }
    GEFuente* GetFuente() override { return fuente; }
    std::string texto;
    // Borrowed: the item never deletes it, so the font must outlive the list that holds the item.
    GEFuente* fuente;
};

class PantallaGris : public V_Ventana {
public:
    void Draw(GEAreaDibujo& area) override {
        // The fill comes before the base class draws; the other way round, grey would cover
        // whatever the base paints.
        area.FillRect({0, 0, area.ancho, area.alto}, area.GetColor(128, 128, 128), DIBUJO_NORMAL);
        V_Ventana::Draw(area);
    }
    // Turns any notification from a child into a yes/no question, passing on the child, code and
    // value unchanged. This is how a press on the text button leads to the pop-up.
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override {
        PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, EmpaquetaIdTexto("SURE"), hija, codigo, valor);
    }
};

// Each run becomes four bytes: pixels 5, 5, 5, 9 give 03 00 05 00 01 00 09 00. A run stops at
// 65535 so its count fits 16 bits; a picture of 480000 equal pixels therefore takes eight runs.
std::vector<uint8_t> Comprime(const std::vector<uint16_t>& p) {
    std::vector<uint8_t> s;
    for (size_t i = 0; i < p.size();) {
        size_t n = 1;
        while (i + n < p.size() && p[i + n] == p[i] && n < 0xFFFF) n++;
        for (uint16_t v : {uint16_t(n), p[i]}) {
            s.push_back(uint8_t(v));
            s.push_back(uint8_t(v >> 8));
        }
        i += n;
    }
    return s;
}

// Up to three leftover bytes at the end are ignored, and an empty string gives an empty vector,
// which the caller's size check rejects.
std::vector<uint16_t> Descomprime(const std::string& s) {
    std::vector<uint16_t> p;
    for (size_t i = 0; i + 3 < s.size(); i += 4) {
        // The uint8_t casts matter where char is signed: a byte of 0xFF would otherwise widen to
        // -1 and set every higher bit.
        uint16_t n = uint16_t(uint8_t(s[i]) | uint8_t(s[i + 1]) << 8);
        uint16_t v = uint16_t(uint8_t(s[i + 2]) | uint8_t(s[i + 3]) << 8);
        p.insert(p.end(), n, v);
    }
    return p;
}

TEST(WidgetsCaptura, UnoDeCadaWidgetComoLaReferencia) {
    EntornoPopUp entorno;
    ASSERT_NO_FATAL_FAILURE(entorno.Prepara({"SURE", "BAJO", "MEDI", "ALTO"}));
    const std::vector<uint8_t>& grl = entorno.grl;
    std::unique_ptr<GEFuente> fuente = FuentePrueba();
    FicheroMemoria f(grl);
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.CargaDeStream(&f), 0);

    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(800, 600, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    {
        // The inner block ends the manager's life while the font, library and surface it draws
        // with still exist.
        GestorVentanas g;
        g.Init();
        auto* p = new PantallaGris;
        GERectangulo r{0, 0, 800, 600};
        p->Init(0, "PANTALLA", &r);
        g.SetRaiz(p);

        GERectangulo rb{20, 20, 120, 24};
        auto* texto = new V_BotonTexto;
        texto->Init(fuente.get(), 0, 0xFFFF, "&Aceptar", -1, &rb);
        p->AddHija(texto);
        auto* apagado = new V_BotonTexto;
        // One rectangle serves three buttons, with only y changed: tops at 20, 50 and 80 and a
        // height of 24 leave gaps of 6 pixels.
        rb.y = 50;
        apagado->Init(fuente.get(), 0xFFFF, 0xFFFF, "Apagado", -1, &rb);
        apagado->activo = false;
        p->AddHija(apagado);
        auto* casilla = new V_BotonTextoColor;
        rb.y = 80;
        casilla->Init(fuente.get(), 0xFFFF, 0xFFFF, "Casilla", true, -1, &rb);
        p->AddHija(casilla);
        auto* grafico = new V_BotonGrafico;
        grafico->Init(true, false);
        grafico->SetGrafico(lib.GetBitmap("Ok1"));
        grafico->SetPos(20, 120);
        grafico->OnMouseEnter();
        p->AddHija(grafico);
        auto* caja = new V_VentanaArrastrable;
        caja->Init("ARRASTRABLE", {200, 20, 40, 40});
        p->AddHija(caja);
        auto* h = new V_Deslizador;
        h->Init(200, 20, 4, 12, 16, 2);
        h->SetPos(300, 20);
        // The identifiers BAJO, MEDI and ALTO loaded above, packed with the first letter in the
        // top byte: 0x42 is B.
        const uint32_t ids[] = {0x42414A4F, 0x4D454449, 0x414C544F};
        h->SetTextos(ids, 3, fuente.get(), 0xFFFF);
        h->SetRango(0, 2, 1);
        p->AddHija(h);
        auto* v = new V_DeslizadorV;
        v->Init(20, 150, 4, 16, 12);
        v->SetPos(540, 20);
        v->SetRango(0, 10, 7);
        p->AddHija(v);
        auto* lista = new V_ListaItems;
        lista->Init(fuente->altoLinea, nullptr);
        // Three lines high for four items, so they cannot all fit.
        lista->SetRect({300, 100, 200, 3 * fuente->altoLinea});
        for (const char* t : {"Uno", "Dos", "Tres", "Cuatro"}) lista->AddItem(new ItemTexto(t, fuente.get()));
        lista->SetSeleccion(1);
        lista->EditaSeleccionado(true, false);
        for (char c : std::string("Ed")) lista->OnKeyEdicion(Caracter(c));
        p->AddHija(lista);
        auto* popup = new V_VentanaPopUp;
        popup->Init("POPUP", r);
        p->AddHija(popup);

        // The pop-up asked by the text button, with Yes held down.
        g.OnMouse(3, Evento(EVT_IZQ_ABAJO, 30, 30));
        g.Draw(area);
        // The Yes rectangle is read only after the first press and a draw, and the press lands two
        // pixels inside its corner.
        g.OnMouse(3, Evento(EVT_IZQ_ABAJO, popup->rectSi.x + 2, popup->rectSi.y + 2));
        for (int i = 0; i < 4; ++i) g.Draw(area); // the caret's visible phase
    }
    GEDatosSuperficie* d = nullptr;
    ASSERT_EQ(sup.Lock(d), 0);
    std::vector<uint16_t> pixeles(800 * 600);
    // Rows are located by pitch, in bytes, because a surface row may be longer than 800 pixels;
    // the copy is packed.
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            pixeles[size_t(y) * 800 + size_t(x)] = reinterpret_cast<const uint16_t*>(d->pixels + y * d->pitch)[x];
    sup.Unlock(d);

    // Only the variable's presence counts, so even 0 rewrites the file. The comparison still runs
    // afterwards, checking the round trip through disk.
    if (std::getenv("KSTV_REGENERA_REFERENCIAS")) {
        std::vector<uint8_t> s = Comprime(pixeles);
        ASSERT_TRUE(EscribeFichero(kReferencia, std::string(s.begin(), s.end())));
    }
    std::vector<uint16_t> ref = Descomprime(LeeFichero(kReferencia));
    // Must stop the test on a mismatch, as the loop below indexes both vectors by the reference's
    // size.
    ASSERT_EQ(ref.size(), pixeles.size()) << "no reference picture at " << kReferencia;
    int distintos = 0;
    // Counts every difference but prints the first five. Index 1630 is reported as pixel (30, 2).
    for (size_t i = 0; i < ref.size(); ++i)
        if (ref[i] != pixeles[i] && ++distintos <= 5)
            ADD_FAILURE() << "pixel (" << i % 800 << ", " << i / 800 << ") = " << std::hex << pixeles[i]
                          << ", reference " << ref[i];
    EXPECT_EQ(distintos, 0);
}

} // namespace
