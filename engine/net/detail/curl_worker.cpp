/*
 * Runs HTTP, FTP and file transfers on a worker thread around one libcurl multi handle. Other
 * threads only append commands under the mutex and wake the thread; Run takes them in batches,
 * lets Start or Drop act on them, then drives libcurl and hands each ended transfer to Finish.
 * Results go back through a second list under the same mutex, with an atomic flag announcing them.
 * The easy handles, the map of active transfers and the temporary files are touched by the worker
 * alone, so they need no lock.
 */
#include "engine/net/detail/curl_worker.h"

#include <curl/curl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>

namespace engine::net_detail {
namespace {

CURLM* Multi(void* p) {
  return static_cast<CURLM*>(p);
}

// curl_global_init must come before other libcurl use, and call_once keeps several workers from
// running it at the same time.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns a view into the caller's buffer, so it must not outlive that buffer. Line ends are
// stripped only at the back, where libcurl leaves the CR LF of a header line.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

TransferFailure Classify(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return TransferFailure::None;
    case CURLE_OPERATION_TIMEDOUT:
      return TransferFailure::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return TransferFailure::CannotResolve;
    case CURLE_COULDNT_CONNECT:
      return TransferFailure::CannotConnect;
    case CURLE_TOO_MANY_REDIRECTS:
      return TransferFailure::TooManyRedirects;
    case CURLE_URL_MALFORMAT:
      return TransferFailure::MalformedUrl;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return TransferFailure::UnsupportedProtocol;
    case CURLE_PARTIAL_FILE:
      return TransferFailure::Truncated;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
      return TransferFailure::Ssl;
    case CURLE_WRITE_ERROR:
      return TransferFailure::Write;
    case CURLE_ABORTED_BY_CALLBACK:
      return TransferFailure::Aborted;
    default:
      return TransferFailure::Other;
  }
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string ErrnoText() {
  return std::strerror(errno);
}

}  // namespace

// State of one transfer. libcurl holds raw pointers to this object and to its buffers, so it lives
// on the heap and must not move while the easy handle exists.
struct CurlWorker::Active {
  std::shared_ptr<Transfer> transfer;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  TransferResult result;
  // Decides where the body goes: set means OnWrite streams to disk, null means it appends to
  // result.body.
  FilePtr file;
  std::string tempPath;
  std::string writeError;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The easy handle must already be out of the multi handle here: Finish, Drop and the end of Run
  // remove it first, and a failed Start never added it.
  ~Active() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
    DiscardFile();
  }
  // Can be called repeatedly. An empty tempPath means there is no file to delete, which is how a
  // successful rename keeps its result.
  void DiscardFile() {
    file.reset();
    if (!tempPath.empty()) {
      std::error_code ec;
      std::filesystem::remove(tempPath, ec);
      tempPath.clear();
    }
  }

  static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Active*>(user);
    size_t bytes = size * count;
    if (self->file) {
      if (std::fwrite(data, 1, bytes, self->file.get()) != bytes) {
        self->writeError = "cannot write " + self->tempPath + ": " + ErrnoText();
        return 0;  // fails the transfer with CURLE_WRITE_ERROR
      }
    } else {
      self->result.body.insert(self->result.body.end(), data, data + bytes);
    }
    return bytes;
  }

  // libcurl calls this once per complete header line, including the status line and the blank line
  // at the end, which matches neither branch.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Active*>(user);
    size_t bytes = size * count;
    std::string_view line = Trim(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
      // A new response (after a redirect or an interim response) replaces the previous one.
      self->result.headers.clear();
      self->result.body.clear();
      self->result.statusLine = std::string(line);
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      std::string_view name = Trim(line.substr(0, colon));
      std::string_view value = Trim(line.substr(colon + 1));
      // The view is not null-terminated, so its length is checked before the 14 characters are
      // compared. File downloads skip this because their body never enters memory.
      if (!self->file && name.size() == 14 && curl_strnequal(name.data(), "Content-Length", 14)) {
        // Grow the buffer once; a lying length costs at most this much up front.
        constexpr std::uint64_t kMaxReserve = 64u << 20;
        // A value without digits parses as 0 and reserves nothing; 1000000000 is capped to
        // 67108864 bytes, and the vector grows past that only if the data really arrives.
        std::uint64_t length = std::strtoull(std::string(value).c_str(), nullptr, 10);
        self->result.body.reserve(static_cast<std::size_t>(std::min(length, kMaxReserve)));
      }
      self->result.headers.emplace_back(std::string(name), std::string(value));
    }
    return bytes;
  }

  // Publishes progress for other threads to read; a total stays 0 while libcurl does not know it.
  // Returning 1 makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which Classify
  // turns into Aborted.
  static int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow) {
    auto* self = static_cast<Active*>(user);
    Transfer& t = *self->transfer;
    t.downloadTotal.store(static_cast<std::uint64_t>(dlTotal), std::memory_order_relaxed);
    t.downloaded.store(static_cast<std::uint64_t>(dlNow), std::memory_order_relaxed);
    t.uploadTotal.store(static_cast<std::uint64_t>(ulTotal), std::memory_order_relaxed);
    t.uploaded.store(static_cast<std::uint64_t>(ulNow), std::memory_order_relaxed);
    return t.cancel.load(std::memory_order_relaxed) ? 1 : 0;
  }
};

CurlWorker::CurlWorker(WorkerOptions options) : options_(options) {
  GlobalInit();
  CURLM* multi = curl_multi_init();
  if (options_.maxConnectionsPerHost > 0)
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, options_.maxConnectionsPerHost);
  if (options_.maxConnections > 0)
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, options_.maxConnections);
  // Must be set before the thread starts, since Run uses it at once.
  multi_ = multi;
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "web-requests");
    Run();
  });
}

// The wakeup ends a poll that could otherwise last up to a second. The join has to precede the
// cleanup, because Run still removes its handles from the multi handle on the way out.
CurlWorker::~CurlWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  curl_multi_wakeup(Multi(multi_));
  thread_.join();
  curl_multi_cleanup(Multi(multi_));
}

void CurlWorker::Submit(std::shared_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    commands_.emplace_back(std::move(transfer));
  }
  curl_multi_wakeup(Multi(multi_));
}

void CurlWorker::Cancel(std::uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    commands_.emplace_back(CancelCommand{id});
  }
  curl_multi_wakeup(Multi(multi_));
}

// The flag lets a caller that polls often return without locking. It is set and cleared under the
// mutex, so it stays in step with results_; the moves into `out` happen after the lock is
// released.
void CurlWorker::TakeResults(std::vector<TransferResult>& out) {
  if (!has_results_.load(std::memory_order_acquire)) return;
  std::vector<TransferResult> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(results_);
    has_results_.store(false, std::memory_order_release);
  }
  for (auto& r : taken) out.push_back(std::move(r));
}

bool CurlWorker::HasResults() const {
  return has_results_.load(std::memory_order_acquire);
}

void CurlWorker::Run() {
  std::vector<Command> commands;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      // Checked before the queue is taken, so commands still waiting at shutdown are never started
      // and report nothing.
      if (stop_) break;
      // The local vector is empty here, so the swap empties the shared queue and keeps the lock
      // short.
      commands.swap(commands_);
    }
    // Order matters: a Submit followed by a Cancel of the same id in one batch is started and then
    // dropped.
    for (auto& command : commands) {
      if (auto* t = std::get_if<std::shared_ptr<Transfer>>(&command))
        Start(std::move(*t));
      else
        Drop(std::get<CancelCommand>(command).id);
    }
    commands.clear();

    int running = 0;
    curl_multi_perform(Multi(multi_), &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Active* active = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &active);
      // The result code is passed by value because Finish removes the easy handle, after which msg
      // is no longer valid.
      if (active) Finish(*active, msg->data.result);
    }
    // Sleeps until there is socket activity, a wakeup or 1000 ms have passed. A wakeup sent before
    // the poll begins makes it return at once, so a command queued since the swap is not left
    // waiting.
    curl_multi_poll(Multi(multi_), nullptr, 0, 1000, nullptr);
  }
  // Shutdown: transfers still running end here, their temporary files with them.
  for (auto& [id, active] : active_) curl_multi_remove_handle(Multi(multi_), active->easy);
  active_.clear();
}

// Every early return reports through `fail` first; the local unique_ptr then frees the handle,
// headers and temporary file.
void CurlWorker::Start(std::shared_ptr<Transfer> transfer) {
  auto active = std::make_unique<Active>();
  Active& a = *active;
  a.transfer = std::move(transfer);
  const TransferJob& job = a.transfer->job;
  a.result.id = job.id;

  auto fail = [&](TransferFailure failure, std::string detail) {
    a.result.failure = failure;
    a.result.detail = std::move(detail);
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(a.result));
    has_results_.store(true, std::memory_order_release);
  };

  if (!job.filePath.empty()) {
    std::filesystem::path target(job.filePath);
    std::error_code ec;
    // An error here is ignored on purpose of the next step: if the directory is missing, fopen
    // fails and reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // The id keeps downloads to the same target apart: "a.bin" with job 7 writes "a.bin.part7".
    // Staying in the target's directory lets the final rename work without crossing file systems.
    a.tempPath = job.filePath + ".part" + std::to_string(job.id);
    a.file.reset(std::fopen(a.tempPath.c_str(), "wb"));
    if (!a.file) {
      std::string why = "cannot create " + a.tempPath + ": " + ErrnoText();
      a.tempPath.clear();
      fail(TransferFailure::Write, std::move(why));
      return;
    }
  }

  CURL* easy = curl_easy_init();
  a.easy = easy;
  // Lets Run find this object again from a finished easy handle.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &a);
  curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a.errorBuffer);
  // Keeps libcurl from using signals for timeouts, which do not work well with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Cancelling a transfer that is still resolving its host must not wait for the lookup: that
  // would stall every other transfer and the shutdown.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
  // Plain schemes only; a redirect may never switch to a local file or another protocol.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file,ftp");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(job.redirectLimit));
  curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
  if (job.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.timeoutMs);
  if (options_.connectTimeoutMs > 0)
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  if (options_.stallTimeoutSeconds > 0) {
    // Less than 1 byte per second for the whole stall period ends the transfer as a timeout,
    // however long a steadily moving one may take.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options_.stallTimeoutSeconds);
  }

  if (job.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (job.method != "GET") {
    if (job.method == "POST")
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
    else
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, job.method.c_str());
    // POST and PUT send a body even when it is empty, giving a length of 0; other methods do so
    // only with hasBody. HEAD and GET never get here, so a body on them is ignored.
    if (job.hasBody || job.method == "POST" || job.method == "PUT") {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
      // libcurl does not copy these bytes; they stay valid because `a` shares ownership of the
      // transfer. The "" matters for an empty body, as a null pointer would make libcurl ask a
      // read callback for data.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                       job.body.empty() ? "" : reinterpret_cast<const char*>(job.body.data()));
    }
  }

  bool expectSet = false;
  for (const auto& [name, value] : job.headers) {
    // libcurl reads "Name:" as an order to remove a header, so an empty value is written "Name;",
    // which sends the header with nothing after it.
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    a.headers = curl_slist_append(a.headers, line.c_str());
    if (curl_strequal(name.c_str(), "Expect")) expectSet = true;
  }
  // Waiting for "100 Continue" only adds a round trip for the bodies a game sends.
  if (!expectSet) a.headers = curl_slist_append(a.headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, a.headers);

  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Active::OnWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &a);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Active::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &a);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Active::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &a);

  if (CURLMcode rc = curl_multi_add_handle(Multi(multi_), easy); rc != CURLM_OK) {
    fail(TransferFailure::Other, curl_multi_strerror(rc));
    return;
  }
  // Moving the unique_ptr leaves the object at its address, so the pointers given to libcurl stay
  // good.
  active_.emplace(job.id, std::move(active));
}

// Everything needed from the easy handle and from `a` is read before the end, where both are
// destroyed; the caller must not use `a` afterwards.
void CurlWorker::Finish(Active& a, int curlCode) {
  auto code = static_cast<CURLcode>(curlCode);
  TransferResult& r = a.result;
  r.failure = Classify(code);
  if (r.failure == TransferFailure::Write && !a.writeError.empty())
    r.detail = a.writeError;
  else if (code != CURLE_OK)
    r.detail = a.errorBuffer[0] ? a.errorBuffer : curl_easy_strerror(code);
  curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
  curl_off_t down = 0, up = 0;
  curl_easy_getinfo(a.easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
  curl_easy_getinfo(a.easy, CURLINFO_SIZE_UPLOAD_T, &up);
  r.downloadedBytes = static_cast<std::uint64_t>(down);
  r.uploadedBytes = static_cast<std::uint64_t>(up);
  // The last progress callback may lag behind, so the counters are set to the final sizes.
  a.transfer->downloaded.store(r.downloadedBytes, std::memory_order_relaxed);
  a.transfer->uploaded.store(r.uploadedBytes, std::memory_order_relaxed);

  if (a.file) {
    // Only a complete body of a 2xx answer replaces the target (file:// reports no code at all).
    // A 304 to a conditional request means the copy on disk is current: it stays as it is.
    bool commit = r.failure == TransferFailure::None &&
                  (r.responseCode == 0 || (r.responseCode >= 200 && r.responseCode < 300));
    if (commit) {
      std::FILE* f = a.file.get();
      // fflush hands the buffered bytes to the system and fsync puts them on disk, so the rename
      // never exposes a target whose data was not yet stored.
      if (std::fflush(f) != 0 || ::fsync(fileno(f)) != 0) {
        r.failure = TransferFailure::Write;
        r.detail = "cannot write " + a.tempPath + ": " + ErrnoText();
        commit = false;
      }
      // release() gives up ownership so the file is not closed twice. The `commit` test keeps an
      // earlier flush error from being overwritten.
      if (std::fclose(a.file.release()) != 0 && commit) {
        r.failure = TransferFailure::Write;
        r.detail = "cannot write " + a.tempPath + ": " + ErrnoText();
        commit = false;
      }
    }
    if (commit) {
      std::error_code ec;
      std::filesystem::rename(a.tempPath, a.transfer->job.filePath, ec);
      if (ec) {
        r.failure = TransferFailure::Write;
        r.detail = "cannot replace " + a.transfer->job.filePath + ": " + ec.message();
      } else {
        a.tempPath.clear();  // nothing left to discard
      }
    }
    a.DiscardFile();
  }

  {
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(r));
    has_results_.store(true, std::memory_order_release);
  }
  // Copied out because erase destroys the transfer that holds the id.
  std::uint64_t id = a.transfer->job.id;
  curl_multi_remove_handle(Multi(multi_), a.easy);
  active_.erase(id);  // destroys `a`
}

// An id that has already finished, or never started, has no entry and is ignored. Otherwise the
// handle leaves the multi handle before the erase frees it, and no result is posted.
void CurlWorker::Drop(std::uint64_t id) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  curl_multi_remove_handle(Multi(multi_), it->second->easy);
  active_.erase(it);
}

}  // namespace engine::net_detail
