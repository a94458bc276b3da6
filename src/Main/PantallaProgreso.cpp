// The progress screen of mission loads, saved-game loads and saves: the steps of a fixed table
// weighted into one bar, drawn straight to the back buffer and shown from inside the load, with
// the window's events pumped and queued until the load ends.
#include "Main/PantallaProgreso.h"

#include "Desarrollo/PruebasDesarrollo.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEDispositivoVideo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "LibreriaGrafica/PixelesRGB565.h"
#include "Main/FuentesAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/ListaMisiones.h"
#include "Plataforma/Mensajes.h"
#include "utils/Ayudantes.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <cstdio>

// Stays null until other code sets it; AvisaPantalla checks it before each use.
PantallaProgreso* g_PantallaProgreso = nullptr;

namespace {

// A step's position in its table is the step number that SetProgreso takes, so reordering entries
// changes which weight a report gets. These weights add up to 100, so the last step at 100 per
// cent fills the bar.
constexpr PasoProgreso kPasosMision[] = {
    {"CARGAMSBFILE", 10}, {"VARIOS", 5}, {"SECTORES", 10},   {"ESCENARIOS", 25},
    {"BICHOS", 30},       {"ENTES", 5},  {"INTENDENCIA", 5}, {"SUPRAINTERFAZ", 10},
};
// Also adds up to 100; the two list steps and the binary file make its step numbers differ from
// those of the mission table.
constexpr PasoProgreso kPasosCarga[] = {
    {"CARGABINARYFILE", 5}, {"VARIOS", 5}, {"SECTORES", 10},  {"ESCENARIOS", 25}, {"BICHOS", 30},
    {"LISTASBICHOS", 2},    {"ENTES", 5},  {"LISTAENTES", 3}, {"INTENDENCIA", 5}, {"SUPRAINTERFAZ", 10},
};
constexpr PasoProgreso kPasosGrabacion[] = {
    {"SISTEMAVENTANAS", 5}, {"ESCENARIOS", 10},    {"BICHOS", 40},        {"LISTASBICHOS", 5},      {"ENTES", 15},
    {"LISTAENTES", 5},      {"SUPRAINTERFAZ", 10}, {"GVENTANASVISOR", 5}, {"ESCRIBIENDODISCO", 10},
};

constexpr const char* kLibreriaGenerica = "DATA\\INTERFAZ\\SAVELOAD.GRL";
// The longest path a mission screen may name.
constexpr size_t kMaxRuta = 259;

// Init registers this function with SetAvisoProgreso, so helpers can report a percentage without
// knowing the screen, its kind of progress or its current step.
void AvisaPantalla(int porcentaje) {
    if (g_PantallaProgreso) g_PantallaProgreso->SetPorcentaje(porcentaje);
}

// Null unless the main window exists and its device is both initialised and in a video mode;
// AbreArea and Muestra then skip the device.
GEDispositivoVideo* Dispositivo() {
    if (!g_VentanaPrincipal) return nullptr;
    GEDispositivoVideo& d = g_VentanaPrincipal->GetDispositivo();
    return d.IsInicializado() && d.HayModo() ? &d : nullptr;
}

} // namespace

const PasoProgreso* GetTablaProgreso(int32_t tipo, int32_t& numPasos) {
    switch (tipo) {
        case PROGRESO_MISION: numPasos = int32_t(std::size(kPasosMision)); return kPasosMision;
        case PROGRESO_CARGA_PARTIDA: numPasos = int32_t(std::size(kPasosCarga)); return kPasosCarga;
        case PROGRESO_GRABA_PARTIDA: numPasos = int32_t(std::size(kPasosGrabacion)); return kPasosGrabacion;
        // A length of zero goes with the null table, so no step number passes the range checks in
        // SetProgreso.
        default: numPasos = 0; return nullptr;
    }
}

// With 4 pictures the divisor is 100 / 5 = 20, so progress 45 gives 2 and progress 100 gives 5.
// The result can exceed the number of pictures, so a caller must check it before using it as an
// index.
int32_t GetImagenesDebidas(int32_t progreso, int32_t numImagenes) {
    const int32_t divisor = std::max<int32_t>(1, 100 / (std::max<int32_t>(0, numImagenes) + 1));
    return std::max<int32_t>(0, progreso) / divisor;
}

int32_t GetAnchoRelleno(int32_t progreso, int32_t anchoBarra) {
    // The product is taken in 64 bits so that a wide bar cannot overflow it, and the division
    // rounds down: 33 per cent of 250 pixels gives 82. Progress above 100 still gives the full
    // width.
    return int32_t(int64_t(std::clamp<int32_t>(progreso, 0, 100)) * anchoBarra / 100);
}

int32_t GetXChispa(int32_t xBarra, int32_t relleno, int32_t anchoChispa) {
    // For a bar at 176 and a spark 30 wide, a fill of 5 counts as 20 and gives 176 + 20 - 15 =
    // 181.
    return xBarra + std::max<int32_t>(relleno, 20) - anchoChispa / 2;
}

PantallaProgreso::PantallaProgreso() = default;

PantallaProgreso::~PantallaProgreso() {
    if (inicializada_) Free();
}

// May be called again on a live screen: Libera drops the old pictures before a new, still empty
// generic library is made. The file itself is read later, by CargaGenerica.
int PantallaProgreso::Init() {
    Libera();
    tabla_ = nullptr;
    numPasos_ = 0;
    base_ = parcial_ = 0;
    paso_ = -1;
    tipo_ = -1;
    subPaso_ = -1;
    pausa_ = true;
    ultimoInformado_ = 0;
    dibujado_ = false;
    generica_ = std::make_unique<GELibreriaGrafica>();
    inicializada_ = true;
    SetAvisoProgreso(AvisaPantalla);
    return 0;
}

void PantallaProgreso::Free() {
    // Reports are cut off first, so none comes through the callback while the pictures are being
    // released.
    SetAvisoProgreso(nullptr);
    Libera();
    generica_.reset();
    inicializada_ = false;
}

// The background, bar and mission pictures are plain pointers obtained from the two libraries, so
// they are dropped together with them. The generic library object itself stays, and CargaGenerica
// can fill it again.
void PantallaProgreso::Libera() {
    if (generica_) generica_->Libera();
    libreriaMision_.reset();
    imagenes_.clear();
    fondo_ = fondoBarra_ = rellenoBarra_ = nullptr;
}

void PantallaProgreso::CargaGenerica() {
    if (!generica_) generica_ = std::make_unique<GELibreriaGrafica>();
    // Loading only when the library is empty makes repeated calls cheap, and the bar pictures
    // CargaPantallaMision took stay valid when Empieza calls this again. The result is not checked
    // here; DibujaGenerica tests the image count itself.
    if (generica_->GetNumImagenes() == 0) generica_->Carga(kLibreriaGenerica);
}

void PantallaProgreso::Empieza(int32_t tipo) {
    pantallaMision_ = false;
    base_ = parcial_ = 0;
    ultimoDibujado_ = 0;
    dibujado_ = false;
    // With no current step, the first SetProgreso adds nothing to base_ and just enters its step.
    paso_ = -1;
    porcentaje_ = 0;
    tabla_ = GetTablaProgreso(tipo, numPasos_);
    if (tipo == PROGRESO_MISION || tipo == PROGRESO_CARGA_PARTIDA) pausa_ = true;
    tipo_ = tipo;
    const int fase = g_GestorAplicacion ? g_GestorAplicacion->GetFaseCalibracion() : 0;
    // Calibration phases 1 and 2 use the plain text screen, which Dibuja prefers to both of the
    // others.
    sencillo_ = fase == 1 || fase == 2;
    CargaGenerica();
    Dibuja();
}

// Uses the mission's own screen when the mission list names a progress file and its background
// loads; otherwise it falls back to Empieza alone. Null names count as empty.
void PantallaProgreso::EmpiezaMision(int32_t tipo, const char* directorio, const char* nombre) {
    const int fase = g_GestorAplicacion ? g_GestorAplicacion->GetFaseCalibracion() : 0;
    if (fase == 1 || fase == 2) {
        Empieza(tipo);
        return;
    }
    directorio_ = directorio ? directorio : "";
    nombre_ = nombre ? nombre : "";
    ListaMisiones* lista = g_GestorAplicacion ? g_GestorAplicacion->GetListaMisiones() : nullptr;
    const int indice = lista ? lista->FindMision(nombre_.c_str(), directorio_.c_str()) : -1;
    const EntradaMision* entrada = indice >= 0 ? lista->GetMision(indice) : nullptr;
    if (entrada && !entrada->ficheroProgreso.empty() &&
        CargaPantallaMision(directorio_.c_str(), entrada->ficheroProgreso.c_str()) == 0) {
        Empieza(tipo);
        // Must follow Empieza, which clears this flag.
        pantallaMision_ = true;
        sencillo_ = false;
        Dibuja();
        return;
    }
    Empieza(tipo);
}

// Reads a document that names a graphics file, carries a FONDO tag and may list pictures as a name
// followed by an x, y pair. The old mission screen is dropped first, so a failed load leaves no
// earlier background behind.
int PantallaProgreso::CargaPantallaMision(const char* directorio, const char* fichero) {
    directorio_ = directorio ? directorio : "";
    libreriaMision_.reset();
    imagenes_.clear();
    fondo_ = fondoBarra_ = rellenoBarra_ = nullptr;
    std::string ruta = "DATA\\MISIONES\\" + directorio_ + "\\" + fichero;
    // Names from the data that would leave the mission's folder are refused.
    if (!g_ParserMsb || !IsNombreMisionValido(fichero) || !IsNombreMisionValido(directorio_.c_str()) ||
        ruta.size() > kMaxRuta)
        return 1;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta.c_str(), nullptr);
    const NodoMsb* raiz = doc ? doc->GetRaiz() : nullptr;
    char graficos[260] = {};
    if (raiz) raiz->GetCadenaTag("FICHERO_GRAFICOS", graficos, sizeof graficos, "");
    // The graphics name comes from the document itself, so it passes the same name check as the
    // file and the folder.
    if (raiz && IsNombreMisionValido(graficos)) {
        std::string rutaGraficos = "DATA\\MISIONES\\" + directorio_ + "\\" + graficos;
        libreriaMision_ = std::make_unique<GELibreriaGrafica>();
        const bool cargada = rutaGraficos.size() <= kMaxRuta && libreriaMision_->Carga(rutaGraficos.c_str()) == 0;
        CargaGenerica();
        // The bar comes from the generic library even on a mission's own screen, hence the
        // CargaGenerica call just before.
        fondoBarra_ = generica_->GetBitmap("FondoBarra");
        rellenoBarra_ = generica_->GetBitmap("RellenoBarra");
        // Only the presence of the FONDO tag matters; its value is not read, and the bitmap is
        // looked up in the mission library under that same name.
        if (cargada && raiz->FindTag("FONDO")) {
            fondo_ = libreriaMision_->GetBitmap("FONDO");
            if (const NodoMsb* lista = raiz->FindTag("GRAFICOS")) {
                for (int32_t i = 0; i < lista->GetNumElementos(); ++i) {
                    const NodoMsb* e = lista->GetElemento(i);
                    const NodoMsb* nombre = e ? e->GetElemento(0) : nullptr;
                    const NodoMsb* pos = e ? e->GetElemento(1) : nullptr;
                    ImagenMision im;
                    if (nombre) {
                        char n[64] = {};
                        nombre->CopyCadena(n, sizeof n);
                        im.grafico = libreriaMision_->GetBitmap(n);
                    }
                    if (pos && pos->GetElemento(0)) im.x = pos->GetElemento(0)->GetInt();
                    if (pos && pos->GetElemento(1)) im.y = pos->GetElemento(1)->GetInt();
                    // An entry without a name or position is still stored, with a null picture or
                    // zero coordinates. It keeps its place in the count, so the timing of the
                    // others does not shift.
                    imagenes_.push_back(im);
                }
            }
        }
    }
    // Can be freed here because names were copied into local buffers and the bitmaps come from the
    // library, not from the document.
    if (doc) g_ParserMsb->FreeDocumento(doc);
    if (!fondo_) {
        libreriaMision_.reset();
        imagenes_.clear();
        return 1;
    }
    return 0;
}

// Finished steps are summed in base_ and the current one is scaled into parcial_. In a mission
// load, step 0 at 100 gives 0 + 10; step 1 at 40 then gives 10 + 40 * 5 / 100 = 12. A report of
// another kind leaves the bar alone.
void PantallaProgreso::SetProgreso(int32_t tipo, int32_t paso, int32_t porcentaje) {
    if (tipo == tipo_ && tipo_ != -1) {
        if (tabla_ && paso != paso_) {
            // The step being left counts with its full weight, whatever percentage it last
            // reported. Steps jumped over add nothing, and going back to an earlier step would add
            // weight twice.
            if (paso_ >= 0 && paso_ < numPasos_) base_ += tabla_[paso_].peso;
            paso_ = paso;
        }
        porcentaje_ = porcentaje;
        if (tabla_ && paso_ >= 0 && paso_ < numPasos_) parcial_ = porcentaje * tabla_[paso_].peso / 100;
        Dibuja();
    }
    // In a network game the others learn that this machine is still loading.
    if (pausa_ && base_ + parcial_ - ultimoInformado_ > 2) {
        // Remembering the value spaces the calls at least three points apart: after one at 12, the
        // next comes at 15 or later.
        ultimoInformado_ = base_ + parcial_;
        if (g_GestorAplicacion) g_GestorAplicacion->PausaRed();
    }
}

void PantallaProgreso::SetPorcentaje(int32_t porcentaje) {
    // Passing the current kind and step back in means a helper can move parcial_ but never advance
    // the step.
    if (tipo_ != -1 && paso_ != -1) SetProgreso(tipo_, paso_, porcentaje);
}

// Leaves GetProgreso at 100 and, with no kind or step current, makes later helper reports do
// nothing. The callback stays registered and sencillo_ keeps its value, which FundidoFinal still
// reads.
void PantallaProgreso::Termina() {
    base_ = 100;
    parcial_ = 0;
    tipo_ = -1;
    tabla_ = nullptr;
    numPasos_ = 0;
    paso_ = -1;
    subPaso_ = -1;
    pausa_ = true;
    ultimoInformado_ = 0;
    Libera();
}

// A surface given to SetDestino wins over the device. The back buffer is asked for anew on each
// call, and false means there is nothing to draw on.
bool PantallaProgreso::AbreArea(GEAreaDibujo& area) {
    GESuperficie* s = destino_;
    if (!s) {
        GEDispositivoVideo* d = Dispositivo();
        s = d ? d->GetTrasera() : nullptr;
    }
    return s && area.Init(s) == 0;
}

void PantallaProgreso::Muestra() {
    // Counts frames drawn to a SetDestino surface too, although those are not presented.
    ++presentados_;
    if (!destino_)
        if (GEDispositivoVideo* d = Dispositivo()) d->Presenta();
    // Input and quit requests wait in the queue until the load ends.
    PlataformaBombeaEventos();
}

bool PantallaProgreso::NoDibujar() const {
    // A replay draws nothing while it skips drawing; the flag comes with the replay controls.
    return false;
}

void PantallaProgreso::Dibuja() {
    if (NoDibujar()) return;
    if (sencillo_) {
        DibujaSencilla();
    } else if (pantallaMision_) {
        DibujaMision();
    } else {
        DibujaGenerica();
    }
}

// Has no progress check, so it repaints on each call. Without the text or the font, the screen is
// just black.
void PantallaProgreso::DibujaSencilla() {
    GEAreaDibujo area;
    if (!AbreArea(area)) return;
    area.FillRect({0, 0, area.ancho, area.alto}, 0, DIBUJO_NORMAL);
    const char* texto = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("MPER") : nullptr;
    GetPruebasDesarrollo().AvisoMostrado("MPER");
    if (texto && Fuente14) {
        const int32_t ancho = Fuente14->GetAnchoTexto(texto);
        area.DrawTexto(*Fuente14, area.ancho / 2 - ancho / 2, area.alto / 2, area.GetColor(255, 255, 255), texto,
                       DIBUJO_NORMAL);
    }
    Muestra();
}

void PantallaProgreso::DibujaGenerica() {
    const int32_t g = GetProgreso();
    if (!generica_ || generica_->GetNumImagenes() == 0 || !tabla_) return;
    // Redraws only when progress has grown; dibujado_ lets the first frame through at progress 0.
    if (dibujado_ && g <= ultimoDibujado_) return;
    GEBitmap* dibujo = generica_->GetBitmap("DIBUJO");
    GEAreaDibujo area;
    if (!dibujo || !AbreArea(area)) return;
    // Recorded only once the area is open, so a failed attempt is tried again at the same
    // progress.
    ultimoDibujado_ = g;
    dibujado_ = true;
    // Centres the picture: 640 pixels wide in an area of 1024 gives x = 192. The bar, spark and
    // title offsets below are relative to this corner.
    const int32_t x = area.ancho / 2 - dibujo->ancho / 2, y = area.alto / 2 - dibujo->alto / 2;
    if (x > 0 || y > 0 || dibujo->ancho < area.ancho || dibujo->alto < area.alto)
        area.FillFuera({x, y, dibujo->ancho, dibujo->alto}, 0, DIBUJO_NORMAL);
    area.DrawBitmap(x, y, dibujo);
    if (GEBitmap* barra = generica_->GetBitmap("BARRA")) {
        const int32_t relleno = GetAnchoRelleno(g, barra->ancho);
        GEAreaDibujo sub;
        // The bar bitmap is drawn whole into a sub-area as wide as the fill, which cuts it off at
        // the current progress.
        if (relleno > 0 && sub.InitSubArea(area, {x + 176, y + 347, relleno, barra->alto}) == 0)
            sub.DrawBitmap(0, 0, barra);
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "Chispa%02d", int(chispa_));
        if (GEBitmap* chispa = generica_->GetBitmap(nombre))
            area.DrawBitmap(GetXChispa(x + 176, relleno, chispa->ancho), y + 347 + barra->alto / 2 - chispa->alto / 2,
                            chispa, 0, nullptr, DIBUJO_SUMA);
    }
    if (GEBitmap* titulo = generica_->GetBitmap(tipo_ == PROGRESO_GRABA_PARTIDA ? "SAVE" : "LOAD"))
        area.DrawBitmap(x + 125, y + 305, titulo);
    // Runs from 1 to 9 and back to 1, matching the names Chispa01 to Chispa09, and advances once
    // per frame drawn.
    chispa_ = chispa_ >= 9 ? 1 : chispa_ + 1;
    Muestra();
}

void PantallaProgreso::DibujaMision() {
    const int32_t g = GetProgreso();
    if (!tabla_) return;
    // After the first frame, a redraw needs at least two more points of progress.
    if (dibujado_ && g - ultimoDibujado_ < 2) return;
    GEAreaDibujo area;
    if (!AbreArea(area)) return;
    ultimoDibujado_ = g;
    dibujado_ = true;
    const int32_t numImagenes = int32_t(imagenes_.size());
    const int32_t debidas = GetImagenesDebidas(g, numImagenes);
    // Background and title are painted only at progress 0; later frames draw over what the surface
    // already holds.
    if (g == 0) {
        area.FillRect({0, 0, area.ancho, area.alto}, 0, DIBUJO_NORMAL);
        if (fondo_) area.DrawBitmap(0, 0, fondo_);
        ListaMisiones* lista = g_GestorAplicacion ? g_GestorAplicacion->GetListaMisiones() : nullptr;
        const int indice = lista ? lista->FindMision(nombre_.c_str(), directorio_.c_str()) : -1;
        const EntradaMision* entrada = indice >= 0 ? lista->GetMision(indice) : nullptr;
        if (entrada && entrada->titulo && Fuente14) {
            const int32_t ancho = Fuente14->GetAnchoTexto(entrada->titulo);
            // A title as wide as the area or wider is left out, so its x never goes negative.
            if (ancho < area.ancho)
                area.DrawTexto(*Fuente14, area.ancho / 2 - ancho / 2, 456, area.GetColor(255, 255, 255),
                               entrada->titulo, DIBUJO_NORMAL);
        }
    }
    // The range test keeps the index inside the vector, as the due count can pass its end. Due
    // pictures are drawn in list order, so later ones cover earlier ones: with 4 pictures,
    // progress 60 draws the first three.
    if (debidas >= 1 && debidas <= numImagenes && imagenes_[size_t(debidas - 1)].grafico)
        for (int32_t i = 0; i < debidas; ++i)
            if (imagenes_[size_t(i)].grafico)
                area.DrawBitmap(imagenes_[size_t(i)].x, imagenes_[size_t(i)].y, imagenes_[size_t(i)].grafico);
    if (fondoBarra_ && rellenoBarra_) {
        const int32_t y = area.alto - fondoBarra_->alto;
        area.DrawBitmap(0, y, fondoBarra_);
        area.DrawBitmap(0, y + 7, rellenoBarra_);
        const int32_t x = GetAnchoRelleno(g, rellenoBarra_->ancho);
        // The fill is drawn whole and its unreached part blacked out: for 300 pixels at progress
        // 45, x is 135 and the remaining 165 are covered.
        if (x < rellenoBarra_->ancho) area.FillRect({x, y + 7, rellenoBarra_->ancho - x, 5}, 0, DIBUJO_NORMAL);
    }
    Muestra();
}

// Fades what is on the surface to black without using the loaded pictures, so it does not depend
// on Libera. The plain screen has no fade.
void PantallaProgreso::FundidoFinal() {
    if (sencillo_) return;
    GEAreaDibujo area;
    if (!AbreArea(area)) return;
    GEBitmapPlano captura, mezcla;
    area.CapturaBitmap(&captura);
    // A capture whose size differs from the area is rejected, since the loops below read it with
    // the area's dimensions.
    if (captura.ancho != area.ancho || captura.alto != area.alto || mezcla.Crea(area.ancho, area.alto, 16) != 0) return;
    for (float f = 0.0f; f <= 1.0f; f += 0.083333336f) {
        // The picture darkens towards black as the factor grows.
        const uint16_t a = uint16_t(std::clamp(int32_t((1.0f - f) * 32.0f), 0, 32));
        // Each frame is mixed from the untouched capture rather than the previous frame, so the
        // darkening does not compound. The weight starts at 32, and a factor of 0.25 would give
        // 24.
        for (int32_t y = 0; y < area.alto; ++y) {
            const uint16_t* o = reinterpret_cast<const uint16_t*>(captura.GetFila(y));
            uint16_t* d = reinterpret_cast<uint16_t*>(mezcla.GetFila(y));
            for (int32_t x = 0; x < area.ancho; ++x) d[x] = carril::Mezcla(0, o[x], a);
        }
        GEAreaDibujo frame;
        // The area is reopened for each frame because Muestra may have presented the back buffer
        // in between.
        if (!AbreArea(frame)) return;
        frame.DrawBitmap(0, 0, &mezcla);
        Muestra();
    }
    GEAreaDibujo final;
    if (!AbreArea(final)) return;
    // Ends on full black whatever weight the last pass of the loop reached.
    final.FillRect({0, 0, final.ancho, final.alto}, 0, DIBUJO_NORMAL);
    Muestra();
}
