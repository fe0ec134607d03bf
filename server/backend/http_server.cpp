/*
 * Serves a BackendService over HTTP, with asynchronous I/O on a few threads and the calls
 * themselves on a separate worker pool. An accepted socket becomes a session that loops through
 * waiting, header, body, call and answer, and it lives as long as a pending handler holds its
 * shared pointer. A session's stream, buffer and busy flag are used on its own strand, while the
 * session maps and counters are shared under one mutex. Stopping sets a flag first, closes idle
 * sessions, waits a bounded time for busy ones, and then joins both kinds of threads.
 */
#include "server/backend/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

// Index
// [SECTION] Answers: what a request is answered with
// [SECTION] Session: one connection, its deadlines and its keep-alive loop
// [SECTION] Server: acceptor, caps, threads and the orderly stop

namespace backend::server {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

constexpr std::size_t kMaxHeaderBytes = 16 * 1024;

// [SECTION] Answers

std::string ErrorBody(protocol::BackendErrorCode code, const std::string& message) {
  protocol::BackendError error;
  error.code = code;
  error.message = message;
  return protocol::ErrorToJson(error).dump();
}

std::string ContentType(const std::filesystem::path& path) {
  const auto ext = path.extension().string();
  if (ext == ".xml") return "application/xml";
  if (ext == ".json") return "application/json";
  if (ext == ".txt") return "text/plain";
  return "application/octet-stream";
}

Response MakeResponse(http::status status, std::string body, const std::string& type,
                      unsigned version, bool keepAlive) {
  Response res{status, version};
  res.set(http::field::content_type, type);
  res.keep_alive(keepAlive);
  res.body() = std::move(body);
  res.prepare_payload();
  return res;
}

Response ErrorResponse(http::status status, protocol::BackendErrorCode code,
                       const std::string& message, unsigned version, bool keepAlive) {
  return MakeResponse(status, ErrorBody(code, message), "application/json", version, keepAlive);
}

// Accepts ASCII letters alone, so a POST whose name has a slash, digit, dot or percent sign, such
// as "Get/Data", does not reach the service and gets the 404 at the end of Answer.
bool IsCallName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  });
}

std::string Header(const Request& req, std::string_view name) {
  const auto value = req[beast::string_view(name.data(), name.size())];
  return std::string(value.data(), value.size());
}

// Runs on a worker thread, so it may block. Routes are tried in order: POST calls, the health
// probe, content files; a known path with the wrong method falls through to the final 404. A
// standard exception thrown here becomes a 500 in Run.
Response Answer(BackendService& service, const Request& req) {
  const unsigned version = req.version();
  const bool keepAlive = req.keep_alive();
  std::string_view target(req.target().data(), req.target().size());
  target = target.substr(0, target.find('?'));
  constexpr std::string_view kApi = "/api/";
  if (req.method() == http::verb::post && target.substr(0, kApi.size()) == kApi &&
      IsCallName(target.substr(kApi.size()))) {
    ApiRequest request;
    request.call = std::string(target.substr(kApi.size()));
    request.body = req.body();
    request.sessionTicket = Header(req, protocol::kTicketHeader);
    request.requestId = Header(req, protocol::kRequestIdHeader);
    auto response = service.Handle(request);
    return MakeResponse(static_cast<http::status>(response.status), std::move(response.body),
                        "application/json", version, keepAlive);
  }
  if (req.method() == http::verb::get && target == protocol::kHealthPath) {
    // The probe answers for the whole service, so it asks the database too.
    if (service.Healthy())
      return MakeResponse(http::status::ok, R"({"status":"ok"})", "application/json", version,
                          keepAlive);
    return MakeResponse(http::status::service_unavailable, R"({"status":"unavailable"})",
                        "application/json", version, keepAlive);
  }
  const auto prefix = protocol::kContentPrefix;
  if (req.method() == http::verb::get && target.substr(0, prefix.size()) == prefix) {
    auto path = service.ResolveContent(std::string(target.substr(prefix.size())));
    std::ifstream in;
    if (path) in.open(*path, std::ios::binary);
    if (!path || !in.is_open()) {
      return ErrorResponse(http::status::not_found, protocol::BackendErrorCode::NotFound,
                           "no such content", version, keepAlive);
    }
    std::stringstream data;
    data << in.rdbuf();
    return MakeResponse(http::status::ok, data.str(), ContentType(*path), version, keepAlive);
  }
  return ErrorResponse(http::status::not_found, protocol::BackendErrorCode::UnknownCall,
                       "unknown address", version, keepAlive);
}

}  // namespace

HttpServerDef DefaultHttpServerDef() {
  return HttpServerDef{};
}

// [SECTION] Server state shared by the sessions

class HttpServer::Impl {
 public:
  // The parameter `def` hides the member and is moved from by the second initializer, so the later
  // ones read this->def. That relies on `def` being declared before ioc and workers. Counts below
  // 1 are raised to 1, since with no thread nothing would run.
  Impl(BackendService& service, HttpServerDef def)
      : service(service),
        def(std::move(def)),
        ioc(std::max(1, this->def.ioThreads)),
        acceptor(net::make_strand(ioc)),
        workers(static_cast<std::size_t>(std::max(1, this->def.threadPoolSize))) {}

  class Session;

  // Registers a new connection unless a cap is reached.
  bool Admit(Session* session, const std::string& address);
  void Forget(Session* session, const std::string& address);
  void Accept();

  BackendService& service;
  const HttpServerDef def;
  // Declared before the context: handlers it still holds at destruction end sessions, which
  // unregister themselves here.
  mutable std::mutex mutex;  // guards the maps and counters below
  std::condition_variable drained;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
  std::unordered_map<std::string, int> perAddress;
  HttpServerStats counters;

  net::io_context ioc;
  tcp::acceptor acceptor;
  net::thread_pool workers;
  std::vector<std::thread> threads;
  int port = 0;
  bool started = false;
  bool stopped = false;
  std::atomic<bool> stopping{false};
};

// [SECTION] Session

class HttpServer::Impl::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(Impl& server, tcp::socket socket, std::string address)
      : server_(server), stream_(std::move(socket)), address_(std::move(address)) {}
  // Forget locks the server's mutex, which is not recursive, so the last shared pointer to a
  // session must not be dropped while that mutex is held.
  ~Session() { server_.Forget(this, address_); }

  void Start() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
  }

  // Closes the connection unless a call of it is running (that one closes after its answer).
  void CloseIfIdle() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      if (!self->busy_) self->Close();
    });
  }

 private:
  // A keep-alive connection waits for the first byte of its next request under the idle bound.
  void WaitForRequest() {
    // Catches sessions that were admitted, or finished an answer, after Stop had gone through the
    // open ones.
    if (server_.stopping.load()) return Close();
    // A parser reads one message, so the next request needs a fresh one; buffer_ is kept, as it
    // may already hold bytes of that request.
    parser_.emplace();
    parser_->body_limit(server_.def.maxBodyBytes);
    parser_->header_limit(kMaxHeaderBytes);
    if (buffer_.size() > 0) return ReadHeader();  // the next request came with the last one
    stream_.expires_after(std::chrono::milliseconds(server_.def.idleTimeoutMs));
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                              self->buffer_.commit(n);
                              if (ec) return self->Fail(ec);
                              self->ReadHeader();
                            });
  }

  // The headers must be complete within their deadline, however slowly they trickle in.
  void ReadHeader() {
    stream_.expires_after(std::chrono::milliseconds(server_.def.headerTimeoutMs));
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) return self->Fail(ec);
                              self->ReadBody();
                            });
  }

  void ReadBody() {
    if (parser_->is_done()) return Run();
    stream_.expires_after(std::chrono::milliseconds(server_.def.bodyTimeoutMs));
    // Kept as a lambda because it starts either at once or after the interim 100 answer, which a
    // client sending Expect may wait for before it sends the body.
    auto read = [self = shared_from_this()] {
      http::async_read(self->stream_, self->buffer_, *self->parser_,
                       [self](beast::error_code ec, std::size_t) {
                         if (ec) return self->Fail(ec);
                         self->Run();
                       });
    };
    const auto& req = parser_->get();
    if (beast::iequals(req[http::field::expect], "100-continue")) {
      // Static, because the write completes after this method has returned and the buffer does not
      // copy the text.
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                       [self = shared_from_this(), read](beast::error_code ec, std::size_t) {
                         if (ec) return self->Fail(ec);
                         read();
                       });
      return;
    }
    read();
  }

  // The call runs on a worker; its answer comes back to this connection's strand.
  void Run() {
    // No deadline applies while the call runs; Write sets a new one. No read is started until the
    // answer is written, so a connection has one call at a time and pipelined requests are
    // answered in order.
    stream_.expires_never();
    busy_ = true;
    {
      std::lock_guard lock(server_.mutex);
      ++server_.counters.requests;
    }
    net::post(server_.workers, [self = shared_from_this(), req = parser_->release()]() mutable {
      Response res;
      try {
        res = Answer(self->server_.service, req);
      } catch (const std::exception&) {
        res = ErrorResponse(http::status::internal_server_error,
                            protocol::BackendErrorCode::ServerError,
                            "the server could not complete the request", req.version(), false);
      }
      // The stream and busy_ belong to the strand, so the worker hands the answer back instead of
      // writing it itself.
      net::post(self->stream_.get_executor(),
                [self, res = std::move(res)]() mutable { self->Write(std::move(res)); });
    });
  }

  void Write(Response res) {
    if (server_.stopping.load()) res.keep_alive(false);
    res_ = std::move(res);
    stream_.expires_after(std::chrono::milliseconds(server_.def.bodyTimeoutMs));
    http::async_write(stream_, res_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        self->busy_ = false;
                        if (ec) return self->Fail(ec);
                        if (!self->res_.keep_alive()) return self->Close();
                        self->WaitForRequest();
                      });
  }

  // Ends a connection after a failed step, with a last answer where the client can still use one:
  // 413 or 431 for a size limit, 400 for malformed HTTP. Timeouts are counted and, like network
  // errors, close without an answer.
  void Fail(beast::error_code ec) {
    if (ec == beast::error::timeout) {
      std::lock_guard lock(server_.mutex);
      ++server_.counters.timedOutConnections;
    } else if (ec == http::error::body_limit || ec == http::error::header_limit) {
      const bool body = ec == http::error::body_limit;
      return Reply(ErrorResponse(
          body ? http::status::payload_too_large : http::status::request_header_fields_too_large,
          protocol::BackendErrorCode::RequestTooLarge,
          body ? "the request body is larger than the server accepts"
               : "the request headers are larger than the server accepts",
          11, false));
    } else if (ec.category() == beast::error_code(http::error::end_of_stream).category() &&
               ec != http::error::end_of_stream && ec != http::error::partial_message) {
      // Reached for errors of the HTTP parser's own category. A client that closes between
      // requests (end_of_stream) or inside one (partial_message) is left out, since it may no
      // longer be there to read an answer.
      return Reply(ErrorResponse(http::status::bad_request,
                                 protocol::BackendErrorCode::InvalidRequest,
                                 "the request is not valid HTTP", 11, false));
    }
    Close();
  }

  // A last answer before the connection is closed.
  void Reply(Response res) {
    busy_ = true;
    Write(std::move(res));
  }

  void Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  Impl& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  Response res_;
  std::string address_;
  bool busy_ = false;
};

// [SECTION] Server

bool HttpServer::Impl::Admit(Session* session, const std::string& address) {
  std::lock_guard lock(mutex);
  int& fromAddress = perAddress[address];
  // Both caps are checked under the same lock that adds the session, so the count cannot overshoot
  // them. With a per-address cap of 2, a third connection from one address finds 2 here and is
  // refused, and the count stays 2.
  if (static_cast<int>(sessions.size()) >= def.maxConnections ||
      fromAddress >= def.maxConnectionsPerAddress) {
    // The lookup above has just made a zero entry for an unknown address; a refusal must not leave
    // it behind.
    if (fromAddress == 0) perAddress.erase(address);
    ++counters.refusedConnections;
    return false;
  }
  ++fromAddress;
  // The weak pointer is filled in by Accept; until then Stop finds it empty and skips the session,
  // which closes itself in WaitForRequest.
  sessions.emplace(session, std::weak_ptr<Session>());
  return true;
}

void HttpServer::Impl::Forget(Session* session, const std::string& address) {
  std::lock_guard lock(mutex);
  if (sessions.erase(session) == 0) return;  // never admitted
  if (auto it = perAddress.find(address); it != perAddress.end() && --it->second <= 0)
    perAddress.erase(it);
  if (sessions.empty()) drained.notify_all();
}

void HttpServer::Impl::Accept() {
  // The strand given here becomes the new socket's executor, so handlers of one connection do not
  // run at the same time, while different connections can use the I/O threads in parallel. The
  // accept handler itself runs on the acceptor's strand.
  acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (!ec && !stopping.load()) {
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      // The peer may be gone already, which makes this fail; such connections share the address
      // "?" and its cap.
      const auto remote = socket.remote_endpoint(ignored);
      std::string address = ignored ? std::string("?") : remote.address().to_string();
      auto session = std::make_shared<Session>(*this, std::move(socket), address);
      if (Admit(session.get(), address)) {
        {
          std::lock_guard lock(mutex);
          sessions[session.get()] = session;
        }
        session->Start();
      }
      // A refused connection is closed as `session` goes out of scope.
    }
    Accept();
  });
}

HttpServer::HttpServer(BackendService& service, HttpServerDef def)
    : impl_(std::make_unique<Impl>(service, std::move(def))) {}

HttpServer::~HttpServer() {
  Stop();
}

int HttpServer::Start() {
  auto& s = *impl_;
  if (s.started) return s.port;
  beast::error_code ec;
  const auto address = net::ip::make_address(s.def.bindAddress, ec);
  if (ec) throw std::runtime_error("cannot listen on '" + s.def.bindAddress + "': not an address");
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(s.def.port));
  const std::string where = s.def.bindAddress + ":" + std::to_string(s.def.port);
  s.acceptor.open(endpoint.protocol(), ec);
  // Address reuse lets a restart bind while old connections linger; port reuse is never set,
  // so a second server on a port in use fails here.
  if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) s.acceptor.bind(endpoint, ec);
  if (ec == net::error::address_in_use)
    throw std::runtime_error("cannot listen on " + where + ": address in use");
  if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("cannot listen on " + where + ": " + ec.message());
  // Read back from the socket because a configured port of 0 lets the system choose one.
  s.port = s.acceptor.local_endpoint().port();
  s.started = true;
  s.service.SetPublicBaseUrl(baseUrl());
  // An accept must be pending before the threads start, since run() returns at once when the
  // context has no work.
  s.Accept();
  for (int i = 0; i < std::max(1, s.def.ioThreads); ++i)
    s.threads.emplace_back([&s] { s.ioc.run(); });
  return s.port;
}

// Does its work once, and nothing before a successful Start. It joins the server's threads, so it
// must be called from outside them.
void HttpServer::Stop() {
  auto& s = *impl_;
  if (!s.started || s.stopped) return;
  s.stopped = true;
  // The flag goes up before the sessions are listed, so one that becomes idle or is admitted later
  // closes itself.
  s.stopping.store(true);
  net::post(s.acceptor.get_executor(), [&s] {
    beast::error_code ignored;
    s.acceptor.close(ignored);
  });
  std::vector<std::shared_ptr<Impl::Session>> open;
  {
    std::lock_guard lock(s.mutex);
    for (auto& [raw, weak] : s.sessions) {
      if (auto session = weak.lock()) open.push_back(std::move(session));
    }
  }
  for (auto& session : open) session->CloseIfIdle();
  // These references would keep the sessions alive and make the wait below run its full time. They
  // are dropped without the mutex held, because the session destructors lock it.
  open.clear();
  {
    std::unique_lock lock(s.mutex);
    s.drained.wait_for(lock, std::chrono::milliseconds(s.def.stopGraceMs),
                       [&s] { return s.sessions.empty(); });
  }
  // Makes run() return even if sessions are left after the grace time; their handlers stay in the
  // context until it is destroyed.
  s.ioc.stop();
  for (auto& thread : s.threads) thread.join();
  s.threads.clear();
  // Waits without a time limit for calls that are running or queued, so none of them uses the
  // service after Stop. Their answers are posted to the stopped context and are not sent.
  s.workers.join();
}

int HttpServer::port() const {
  return impl_->port;
}

std::string HttpServer::baseUrl() const {
  return "http://" + impl_->def.bindAddress + ":" + std::to_string(impl_->port);
}

HttpServerStats HttpServer::stats() const {
  std::lock_guard lock(impl_->mutex);
  auto stats = impl_->counters;
  // Open connections are counted from the map rather than in counters, under the same lock, so the
  // figures fit together.
  stats.openConnections = impl_->sessions.size();
  return stats;
}

}  // namespace backend::server
