#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace dolvero::pos {

// The refresher of the terminal's local copy of the database (BDOFFLINE.FDB,
// pos/offline/ModoOffline.h): every twenty minutes the database server
// backs its database up into the shop's FTP folder as this terminal's
// backup, and the terminal fetches it by FTP and restores it beside the
// program.
//
// It runs on a thread of its own, made suspended; the sale screen starts it
// (Resume) only online under the fiscal printer's module, which the program
// never sets. Whatever it needs comes at creation (the program folder, the
// terminal number, the password of the program's connection) or from
// dolvero.ini, read again at each cycle; it opens connections of its own
// and never touches a window or the data module. The settings, from
// section "Dolvero":
//
//   Protocolo, Servidor, Porta   the database server of the backup ("LOCAL":
//                                the local engine)
//   Caminho                      the database backed up (no default)
//   CaminhoFTP                   the server's folder that the FTP server
//                                serves: Caminho with "/SERVIDORFTP" by default
//   ServidorFTP, PortaFTP, UsuarioFTP, SenhaFTP   the FTP server
//                                (common/login/ContaFtpLoja.h)
//   SenhaAdministrador           SYSDBA's password on the local engine
//
// Failures are silent: a cycle that cannot back up, connect or fetch goes
// on with its next step, and the next cycle comes twenty minutes later.
// Only a whole backup that restored into a database that opens takes the
// place of the local copy; anything short of that keeps the copy there was.
// BDOFFLINEATIVO.FDB, the copy in use offline, is never touched.
class TThreadBackup
{
public:
    // Twenty minutes between two cycles.
    static constexpr int IntervaloMs = 1200000;
    // In the program folder: the fetched backup and the database being
    // restored.
    static const QString BackupLocal;   // "BDOFFLINE.FBK"
    static const QString Restauracao;   // "BDOFFLINE.XDB"

    // The terminal's backup on the FTP server: "BDOFFLINE_" + the terminal
    // number + ".FBK".
    static QString NomeBackup(int terminal);

    // Suspended: nothing runs until Resume.
    TThreadBackup(QString pastaPrograma, int terminal, QString senhaConexao);
    // Terminates it.
    ~TThreadBackup();
    TThreadBackup(const TThreadBackup &) = delete;
    TThreadBackup &operator=(const TThreadBackup &) = delete;

    enum class Estado {
        Suspensa, // made, not started
        Ciclo,    // a cycle runs
        Pausa,    // between two cycles
        Encerrada // terminated
    };
    Estado estado() const;

    // Starts the loop of Execute on the thread; nothing when it was started
    // or terminated already.
    void Resume();
    // Ends the loop: the pause between two cycles is cut short, a cycle that
    // runs is let finish, and the thread is waited for.
    void Terminate();
    bool Terminated() const;

    // One cycle of the loop, on the calling thread:
    // 1. GeraBackupServidor (a failure is ignored);
    // 2. the FTP folder is listed; the entry named NomeBackup is the one
    //    fetched (the last of that name); without it, the ".FBK" file (the
    //    extension in any case) modified last;
    // 3. that file is fetched whole into BackupLocal (the previous one
    //    deleted first) and restored (RestauraBackupLocal). A folder that
    //    cannot be listed, an empty one and a fetch that failed restore
    //    nothing.
    // True when the local copy was refreshed. Never raises.
    bool Ciclo();

    // On the FTP server the terminal's old backup is deleted; then the
    // database server backs Caminho up into CaminhoFTP + "/" + NomeBackup,
    // as SYSDBA with the password of the program's connection. Raises what
    // failed in the backup (the FTP's own failures are ignored).
    void GeraBackupServidor();

    // Restores BackupLocal on the local engine into Restauracao (a stale one
    // deleted first), opens it to check it, and renames it over
    // BDOFFLINE.FDB in one step. False, with the old copy as it was and no
    // Restauracao left behind, when any of it failed. Never raises.
    bool RestauraBackupLocal();

private:
    void Execute();
    QString arquivo(const QString &nome) const;

    const QString pasta_;
    const int terminal_;
    const QString senhaConexao_;

    mutable std::mutex mutex_;
    std::condition_variable sinal_;
    Estado estado_ = Estado::Suspensa;
    bool terminada_ = false;
    std::thread thread_;
};

} // namespace dolvero::pos
