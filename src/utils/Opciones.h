// The options: the player's and the developers' settings, kept in OUTPUT\KSTV2.CFG as structured
// text. A missing file is written with the defaults; changes are written back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class NodoMsb;

// The viewer as the options see it: what they keep of a mission's main viewer. The game's
// viewer gives it.
class VisorOpciones {
public:
    virtual const char* GetNombreEscenario() const = 0;
    virtual void GetPuntoCentro(float& x, float& y, float& z) const = 0;
    virtual int32_t GetCamara() const = 0;
    // The camera's turn as a 32-bit binary angle.
    virtual void GetAngulo(uint32_t& a) const = 0;
    virtual float GetZoom() const = 0;
    virtual ~VisorOpciones() = default;
};

constexpr const char* kFicheroOpciones = "OUTPUT\\KSTV2.CFG";

// A rolling demo of ROLLINGDEMO.
struct DemoRolling {
    std::string fichero; // at most 259 characters
    bool noDrawTerminal = false;
    bool drawCursor = false;
};

// The last position of a mission (ULTIMAS_POS_POR_MISION).
struct PosicionMision {
    std::string mision;    // at most 31 characters; found without regard to case
    std::string escenario; // at most 31 characters
    float punto[3] = {};
    int32_t camara = 0;
    float angulo = 0.0f; // degrees
    float zoom = 0.0f;
    int32_t linea = 0;
    bool hayPosicion = false;
};

// TIPOCPU in the file: 0, 1, 2 as they are, 3 fast is written as 4 (3 reads back as 0); other
// values read leave the field as it was.
int32_t DecodificaTipoCpu(int32_t valorFichero, int32_t actual);
int32_t CodificaTipoCpu(int32_t tipoCpu);
// The string-table identifier of a quality preset; 0 above 2.
uint32_t GetIdTextoDificultad(int32_t indice);

class Opciones {
public:
    Opciones() = default;
    ~Opciones() { Free(); }
    Opciones(const Opciones&) = delete;
    Opciones& operator=(const Opciones&) = delete;

    // Defaults, then the file; a missing or unreadable file is written with the defaults (an
    // unreadable one is first kept aside as KSTV2.CFG.bad). 0.
    int Init();
    // Saves when changed and forgets the lists.
    void Free();
    void SetDefaults();
    // 1 when the file cannot be read as a document or is too large to be one.
    int Load();
    // Reads the settings from the root of a parsed options document; 1 without one.
    int LoadDocumento(const NodoMsb* raiz);
    // Writes the whole file through a temporary file; 0 when it was written. A failure is told to
    // the player once per run.
    int Save();
    // The file's text as Save writes it.
    std::string Texto() const;

    bool IsIniciado() const { return iniciado_; }
    bool IsModificado() const { return modificado_; }
    void SetModificado() { modificado_ = true; }

    void SetModoVideo(int32_t indice);
    void SetCalidad(int32_t indice);
    // The first-run calibration's result (1 slow, 2 medium, 3 fast): the matching quality
    // preset and TIPOCPU, saved at once.
    void SetResultadoCalibracion(int32_t resultado);
    void SetValorCambiado(int32_t valor);
    void SetFlagMision(bool activo);
    void GetRectVisor(int32_t rect[4]) const;
    int32_t GetRollingInicial() const;
    float GetValorNombrado(const char* nombre) const;

    void SetValores(const char* mision, const VisorOpciones& visor);
    void SetValorNombrado(const char* mision, int32_t linea);
    int32_t FindIntNombrado(const char* mision) const;
    bool FindValorNombrado(const char* mision) const;
    const char* FindCadenaNombrada(const char* mision) const;
    void GetVector3Nombrado(const char* mision, float& x, float& y, float& z) const;
    int32_t GetIntNombrado(const char* mision) const;
    float GetFloatNombrado(const char* mision) const;
    float GetFloatNombradoB(const char* mision) const;

    bool GetEspecial() const { return especial; }
    float GetVolGeneral() const { return volGeneral; }
    int GetAnchoPantalla() const;
    int GetAltoPantalla() const;
    // The menus' resolution: that of the display mode too.
    int GetAnchoMenu() const { return GetAnchoPantalla(); }
    int GetAltoMenu() const { return GetAltoPantalla(); }
    bool GetFrameadoAdaptativo() const { return frameadoAdaptativo; }
    bool GetMensajeMomentaneo() const { return mensajeMomentaneo; }

    // QUARN
    bool caras3D = true;
    bool efectosAtmosfericos = true;
    bool zoomGuai = true;
    bool frameadoAdaptativo = true;
    int32_t nivel = 2;
    bool quitaPintadoBichosAdaptativo = false;
    // INFORED: VOLCADO, DEBUG
    bool volcado = false;
    bool bichosDespiertos = false;
    bool aliadosControlados = false;
    bool resumenBichos = false;
    bool todoEnCargaPartida = false;
    bool limitarItemDebug = false;
    std::string limitarAItem = "-";             // at most 31 characters
    std::vector<std::string> bichosAdicionales; // each at most 31 characters
    bool probandoRedEnUnSoloOrdenata = false;
    bool usarComprobacionCrc = false;
    bool comprobarVersionDatos = false;
    // SONIDOS
    bool musicaJuego = true;
    bool qualitySound = true;
    bool sonidoDesactivado = false;
    float volMusicaJuego = 1.0f;
    float volEfectosJuego = 1.0f;
    float volGeneral = 1.0f;
    float volAllied = 1.0f;
    float volBriefing = 1.0f;
    // The menus' design size (not kept in the file), which the screens are centred from.
    int32_t anchoMenu = 640;
    int32_t altoMenu = 480;
    // Top-level keys
    bool especial = false;
    bool versionDemo = false;
    bool rollingEnVentana = true;
    bool infoVueltaProgramaEnRolling = false;
    bool eliminaMaterialesRedundantes = false;
    bool compresionAnimaciones = true;
    int32_t megaCache = 1250;
    int32_t numEntradasCache = 50;
    bool cache = true;
    bool iniciarEnFullScreen = true;
    bool yuvDescomprimido = true;
    bool tooltip = false;
    bool mensajeMomentaneo = false;
    bool pintarSonidos = true;
    int32_t modoVideo = 0;
    bool circulosSeleccion = true;
    bool invulnerableInvisible = true;
    int32_t tipoCpu = 0; // 0 not calibrated, 1 slow, 2 medium, 3 fast
    bool cargaDinamica = true;
    int32_t cargaDinamicaEscenarios3D = 0;
    bool bichosFijaEscenarios3DEnMem = true;
    bool gestionDinamicaVolsComp = false;
    bool generarTodosVolsCompCamara = true;
    bool cargaDinamicaMasksVol = false;
    bool camaraVisor = true;
    bool noVioletas = false;
    bool permiteVistasAlemanes = true;
    int32_t numRollingInicialEnDemo = 0;
    bool avisaLimiteMascarasSobrepasado = false;
    bool margenesUnlock = false;
    int32_t zoomoutAtajoEscenarios = 2;
    // Lists and records
    bool hayEscritorioFormatoLibre = false;
    int32_t escritorioFormatoLibre[4] = {};
    bool hayRollingDemo = false; // ROLLINGDEMO was read from the file
    std::vector<DemoRolling> rollingDemos;
    std::vector<PosicionMision> posiciones;

private:
    PosicionMision* BuscaMision(const char* mision);
    const PosicionMision* BuscaMision(const char* mision) const;
    const PosicionMision* ConPosicion(const char* mision) const;

    bool iniciado_ = false;
    bool modificado_ = false;
};

extern Opciones* g_Opciones;
